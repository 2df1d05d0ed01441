// stb_image's reader of BMP files and stb_image_resize's resampler, from Debian's
// libstb-dev: the peers of the texture benchmarks, never a part of the engine.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
