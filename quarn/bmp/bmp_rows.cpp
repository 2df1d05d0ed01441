// Decodes uncompressed BMP rows, bottom-up or top-down, into 0xAARRGGBB rows top to bottom.
#include "quarn/bmp/bmp_rows.h"

namespace quarn::bmp {
namespace {

// The value of pixel `x` of a row: pixels of less than a byte are packed from the high bit
// down; wider pixels are little-endian.
uint32_t PixelValue(std::span<const uint8_t> row, uint32_t x, uint32_t bitsPerPixel) {
    if (bitsPerPixel < 8) {
        const size_t bit = size_t{x} * bitsPerPixel;
        const uint32_t shift = 8 - bitsPerPixel - bit % 8;
        return row[bit / 8] >> shift & ((1u << bitsPerPixel) - 1);
    }
    const size_t bytes = bitsPerPixel / 8;
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i) {
        value |= uint32_t{row[x * bytes + i]} << (8 * i);
    }
    return value;
}

} // namespace

void DecodeRows(const BmpFormat& format, std::span<const uint8_t> file, Image& image) {
    const size_t rowBytes = (size_t{format.width} * format.bitsPerPixel + 7) / 8;
    for (uint32_t stored = 0; stored < format.height; ++stored) {
        const auto row = file.subspan(format.pixelOffset + stored * format.rowStride, rowBytes);
        const uint32_t y = format.topDown ? stored : format.height - 1 - stored;
        uint32_t* const out = image.pixels.data() + size_t{y} * format.width;
        for (uint32_t x = 0; x < format.width; ++x) {
            const uint32_t value = PixelValue(row, x, format.bitsPerPixel);
            out[x] = format.encoding == PixelEncoding::Masked ? format.channels.ToArgb(value)
                                                              : format.palette[value];
        }
    }
}

} // namespace quarn::bmp
