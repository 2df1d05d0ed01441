// Writes BMP files for the tests: headers of every size, palettes, masks and pixel rows.
#include "tests/support/bmp_writer.h"

#include <bit>

namespace bmptest {
namespace {

// Builds a BMP image in memory from a BmpFile description. WriteBmp appends the file header, the
// info header, the palette and the pixel data through a ByteSink, then goes back with Store32 to
// fill in the two fields known only at the end. PackRows and PackColour produce pixel bytes and
// pixel values in the layouts that the format expects. Header fields are written as given, without
// checks for consistency.
constexpr uint32_t LcsSrgb = 0x73524742; // 'sRGB'
constexpr uint32_t LcsGmImages = 4;      // rendering intent: perceptual
constexpr int32_t PixelsPerMetre = 2835; // 72 dpi
// Byte offsets in the file header: the size follows the two signature bytes, and the data offset
// follows the size and four reserved bytes, 2 + 4 + 4 = 10.
constexpr size_t FileSizeField = 2;
constexpr size_t PixelOffsetField = 10;

// Appends integers low byte first, whatever the host's byte order. It holds only a reference, so
// the vector must outlive it.
class ByteSink {
public:
    explicit ByteSink(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    void Put8(uint32_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    void Put16(uint32_t value) {
        Put8(value);
        Put8(value >> 8);
    }
    void Put32(uint32_t value) {
        Put16(value);
        Put16(value >> 16);
    }
    void PutZeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }

private:
    std::vector<uint8_t>& bytes_;
};

void WriteInfoHeader(const BmpFile& file, ByteSink& out) {
    out.Put32(file.headerSize);
    // The 12-byte header has 16-bit dimensions and ends after the bit count, with no compression
    // or colour count.
    if (file.headerSize == 12) {
        out.Put16(static_cast<uint16_t>(file.width));
        out.Put16(static_cast<uint16_t>(file.height));
        out.Put16(file.planes);
        out.Put16(file.bitsPerPixel);
        return;
    }
    // The cast keeps the bits of a negative value: a height of -2 is stored as 0xFFFFFFFE.
    out.Put32(static_cast<uint32_t>(file.width));
    out.Put32(static_cast<uint32_t>(file.height));
    out.Put16(file.planes);
    out.Put16(file.bitsPerPixel);
    out.Put32(file.compression);
    out.Put32(static_cast<uint32_t>(file.pixelData.size()));
    out.Put32(PixelsPerMetre);
    out.Put32(PixelsPerMetre);
    // An explicit colorsUsed replaces the palette's real size, so the field can differ from the
    // entries written.
    out.Put32(file.colorsUsed.value_or(static_cast<uint32_t>(file.palette.size())));
    out.Put32(0); // colours important: all
    // Forty bytes are out by now; four masks, the colour space and 48 zeros bring the header to
    // 108.
    if (file.headerSize >= 108) {
        for (uint32_t mask : file.masks) {
            out.Put32(mask);
        }
        out.Put32(LcsSrgb);
        out.PutZeros(36 + 12); // end points and gamma, unused with sRGB
    }
    if (file.headerSize >= 124) {
        out.Put32(LcsGmImages);
        out.PutZeros(12); // no profile; reserved
    }
    // Here the masks follow the 40-byte header instead of lying inside it, so they precede the
    // palette and count towards the data offset.
    if (file.headerSize == 40 && file.compression == BiBitfields) {
        for (size_t i = 0; i < 3; ++i) {
            out.Put32(file.masks[i]);
        }
    }
}

} // namespace

// Overwrites four existing bytes, low byte first; at + 4 must not exceed the vector's size.
void Store32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

std::vector<uint8_t> WriteBmp(const BmpFile& file) {
    std::vector<uint8_t> bytes;
    ByteSink out(bytes);
    out.Put8('B');
    out.Put8('M');
    out.Put32(0); // file size, stored below
    out.Put32(0); // reserved
    out.Put32(0); // pixel data offset, stored below
    WriteInfoHeader(file, out);
    for (uint32_t entry : file.palette) {
        out.Put8(entry);
        out.Put8(entry >> 8);
        out.Put8(entry >> 16);
        // Palette entries are blue, green, red, with a fourth zero byte except after the 12-byte
        // header.
        if (file.headerSize != 12) {
            out.Put8(0);
        }
    }
    // Taken before the pixels are appended: a 40-byte header without masks and two palette entries
    // give 14 + 40 + 8 = 62.
    const auto dataOffset = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), file.pixelData.begin(), file.pixelData.end());
    Store32(bytes, FileSizeField, static_cast<uint32_t>(bytes.size()));
    // A given pixelOffset changes only this field; the pixels stay where they were appended.
    Store32(bytes, PixelOffsetField, file.pixelOffset.value_or(dataOffset));
    return bytes;
}

std::vector<uint8_t> PackRows(uint32_t width, uint32_t bitsPerPixel, bool topDown,
                              const std::vector<uint32_t>& values) {
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    const size_t stride = (size_t{width} * bitsPerPixel + 31) / 32 * 4;
    // width must not be zero, and values left over after the last full row are dropped.
    const size_t height = values.size() / width;
    std::vector<uint8_t> rows(stride * height, 0);
    for (size_t y = 0; y < height; ++y) {
        uint8_t* const row = rows.data() + (topDown ? y : height - 1 - y) * stride;
        for (size_t x = 0; x < width; ++x) {
            const uint32_t value = values[y * width + x];
            if (bitsPerPixel < 8) {
                const size_t bit = x * bitsPerPixel;
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0. The OR relies on zeroed rows and on values that fit their width.
                row[bit / 8] |= static_cast<uint8_t>(value << (8 - bitsPerPixel - bit % 8));
                continue;
            }
            for (size_t i = 0; i < bitsPerPixel / 8; ++i) {
                row[x * bitsPerPixel / 8 + i] = static_cast<uint8_t>(value >> (8 * i));
            }
        }
    }
    return rows;
}

uint32_t PackColour(uint32_t argb, const Masks& masks) {
    static constexpr uint32_t ChannelShift[4] = {16, 8, 0, 24};
    uint32_t packed = 0;
    for (size_t i = 0; i < masks.size(); ++i) {
        // An absent channel is skipped; countr_zero would give 32, too far to shift a 32-bit mask.
        if (masks[i] == 0) {
            continue;
        }
        const uint32_t shift = static_cast<uint32_t>(std::countr_zero(masks[i]));
        // 64 bits, since 255 times a wide mask's maximum can overflow 32.
        const uint64_t maxValue = masks[i] >> shift;
        const uint64_t channel = argb >> ChannelShift[i] & 0xFF;
        // Scales 0..255 to the mask's range, rounding to nearest. For mask 0x7C00 and channel 128:
        // (128 * 31 + 127) / 255 = 16, stored as 0x4000.
        packed |= static_cast<uint32_t>((channel * maxValue + 127) / 255) << shift;
    }
    return packed;
}

} // namespace bmptest
