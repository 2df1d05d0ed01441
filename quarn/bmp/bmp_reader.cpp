// DecodeBmp: checks the headers, then sizes the image and hands the pixel data to the
// decoder of its encoding.
#include "quarn/bmp/bmp_reader.h"

#include "quarn/bmp/bmp_format.h"
#include "quarn/bmp/bmp_rle.h"
#include "quarn/bmp/bmp_rows.h"

#include <algorithm>

namespace quarn {
namespace {

// Many writers fill the alpha channel with zeros because they have no alpha to give: an
// image that would otherwise be invisible is meant to be opaque.
void MakeOpaqueIfAlphaUnused(Image& image) {
    const bool alphaUnused = std::all_of(image.pixels.begin(), image.pixels.end(),
                                         [](uint32_t argb) { return (argb >> 24) == 0; });
    if (alphaUnused) {
        for (uint32_t& argb : image.pixels) {
            argb |= 0xFF000000u;
        }
    }
}

} // namespace

bool DecodeBmp(std::span<const uint8_t> file, Image& image, std::string& reason) {
    image = Image{};
    bmp::BmpFormat format;
    if (!bmp::ReadBmpFormat(file, format, reason)) {
        return false;
    }
    Image decoded;
    decoded.width = format.width;
    decoded.height = format.height;
    decoded.pixels.assign(size_t{format.width} * format.height, 0);
    if (bmp::IsRle(format.encoding)) {
        bmp::DecodeRle(format, file, decoded);
    } else {
        bmp::DecodeRows(format, file, decoded);
    }
    if (format.encoding == bmp::PixelEncoding::Masked && format.channels.HasAlpha()) {
        MakeOpaqueIfAlphaUnused(decoded);
    }
    image = std::move(decoded);
    return true;
}

} // namespace quarn
