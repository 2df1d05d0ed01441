// libFuzzer target for the engine's BMP reader: any bytes must give a sound image or a
// reason, never a crash, an out-of-bounds access, a hang or an unbounded allocation (the
// sanitizers and libFuzzer's limits catch those; the checks here catch wrong results).
// Each input is read twice, whole and in the smallest pieces a source can ask for, a row
// or an RLE step at a time, which must give the same image or the same reason.
#include "quarn/bmp/bmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    quarn::Image image;
    std::string reason;
    const bool loaded = quarn::DecodeBmp(file, image, reason);
    if (loaded) {
        const bool withinLimits = image.width >= 1 && image.height >= 1 &&
                                  image.width <= quarn::MaxImageSide &&
                                  image.height <= quarn::MaxImageSide &&
                                  size_t{image.width} * image.height <= quarn::MaxImagePixels;
        if (!withinLimits || image.pixels.size() != size_t{image.width} * image.height) {
            std::abort();
        }
    } else if (reason.empty() || !image.pixels.empty()) {
        std::abort();
    }

    quarn::SpanSource pieces(file, 1);
    quarn::Image piecewise;
    std::string piecewiseReason;
    if (quarn::DecodeBmp(pieces, piecewise, piecewiseReason) != loaded ||
        piecewiseReason != reason || piecewise.pixels != image.pixels) {
        std::abort();
    }
    return 0;
}
