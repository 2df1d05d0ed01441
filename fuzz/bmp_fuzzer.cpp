// libFuzzer target for the engine's BMP reader: any bytes must give a sound image or a
// reason, never a crash, an out-of-bounds access, a hang or an unbounded allocation (the
// sanitizers and libFuzzer's limits catch those; the checks here catch wrong results).
// Each input is read twice, whole and in the smallest pieces a source can ask for, a row
// or an RLE step at a time, which must give the same image or the same reason. The
// piecewise rows are compared with the whole image's as they arrive, through one row
// (fuzz/rows_of_image.h), so that an input claiming a large image costs one image, not two.
#include "fuzz/rows_of_image.h"
#include "quarn/bmp/bmp_reader.h"
#include "tests/support/bmp_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    bmptest::Image image;
    std::string reason;
    const bool loaded = bmptest::DecodeBmp(file, image, reason);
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
    quarn::BmpReader reader(pieces);
    std::string piecewiseReason;
    // A source in memory never fails, so the whole decode fails only in its headers.
    const bool headersRead = reader.ReadHeaders(piecewiseReason);
    if (headersRead != loaded || piecewiseReason != reason) {
        std::abort();
    }
    if (loaded) {
        RowsOfImage rows(image);
        if (reader.Width() != image.width || reader.Height() != image.height ||
            !reader.ReadRows(rows, piecewiseReason) || !rows.Fault().empty()) {
            std::abort();
        }
    }
    return 0;
}
