// libFuzzer target for the engine's BMP reader: any bytes must give a sound image or a
// reason, never a crash, an out-of-bounds access, a hang or an unbounded allocation (the
// sanitizers and libFuzzer's limits catch those; the checks here catch wrong results).
#include "quarn/bmp/bmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quarn::Image image;
    std::string reason;
    if (quarn::DecodeBmp(std::span(data, size), image, reason)) {
        const bool withinLimits = image.width >= 1 && image.height >= 1 &&
                                  image.width <= quarn::kMaxImageSide &&
                                  image.height <= quarn::kMaxImageSide &&
                                  size_t{image.width} * image.height <= quarn::kMaxImagePixels;
        if (!withinLimits || image.pixels.size() != size_t{image.width} * image.height) {
            std::abort();
        }
    } else if (reason.empty() || !image.pixels.empty()) {
        std::abort();
    }
    return 0;
}
