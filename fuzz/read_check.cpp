// ReadFault: the whole read's result held to the reader's limits, then a piecewise read of
// the same bytes held to it.
#include "fuzz/read_check.h"

#include "fuzz/rows_of_image.h"
#include "quarn/bmp/bmp_reader.h"

WholeRead ReadWhole(std::span<const uint8_t> file) {
    WholeRead whole;
    whole.loaded = bmptest::DecodeBmp(file, whole.image, whole.reason);
    return whole;
}

std::string ReadFault(std::span<const uint8_t> file, const WholeRead& whole) {
    const bmptest::Image& image = whole.image;
    if (whole.loaded) {
        const bool withinLimits = image.width >= 1 && image.height >= 1 &&
                                  image.width <= quarn::MaxImageSide &&
                                  image.height <= quarn::MaxImageSide &&
                                  size_t{image.width} * image.height <= quarn::MaxImagePixels;
        if (!withinLimits || image.pixels.size() != size_t{image.width} * image.height) {
            return "the whole read gave an image beyond the limits or of another size";
        }
    } else if (whole.reason.empty() || !image.pixels.empty()) {
        return "the whole read refused the file without a reason, or kept an image";
    }

    quarn::SpanSource pieces(file, 1);
    quarn::BmpReader reader(pieces);
    std::string reason;
    // A source in memory never fails, so the whole read fails only in its headers.
    if (reader.ReadHeaders(reason) != whole.loaded || reason != whole.reason) {
        return "the piecewise read's headers say \"" + reason + "\", the whole read's \"" +
               whole.reason + "\"";
    }
    if (!whole.loaded) {
        return "";
    }
    if (reader.Width() != image.width || reader.Height() != image.height) {
        return "the piecewise read's image is of another size";
    }
    RowsOfImage rows(image);
    if (!reader.ReadRows(rows, reason)) {
        return "the piecewise read's rows failed: " + reason;
    }
    return rows.Fault();
}
