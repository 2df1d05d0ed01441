// stb_image's reader of BMP files, from Debian's libstb-dev: the peer of the texture
// benchmarks, never a part of the engine.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb_image.h>
