// Decodes uncompressed BMP rows, bottom-up or top-down, into 0xAARRGGBB rows. Each layout
// has a loop of its own, chosen once per image: palette lookups at 1, 4 and 8 bits, the
// bytes themselves at 24 bits and at 32 bits with the usual masks, table lookups at 5:6:5
// and 5:5:5, and any other masks channel by channel.
#include "quarn/bmp/bmp_rows.h"

#include <bit>
#include <cstring>

namespace quarn::bmp {
namespace {

static_assert(std::endian::native == std::endian::little,
              "pixels are loaded as they are stored");

// Decodes one row of `width` pixels; returns the alpha fields of its pixels or-ed together.
using RowFunction = uint32_t (*)(const uint8_t* row, uint32_t width, const BmpFormat& format,
                                 uint32_t* out);

constexpr uint32_t Opaque = 0xFF000000u;

template <size_t bytes> uint32_t Load(const uint8_t* at) {
    uint32_t value = 0;
    std::memcpy(&value, at, bytes);
    return value;
}

uint32_t Indexed8(const uint8_t* row, uint32_t width, const BmpFormat& format, uint32_t* out) {
    for (uint32_t x = 0; x < width; ++x) {
        out[x] = format.palette[row[x]];
    }
    return 0;
}

// Two pixels a byte, the first in the high nibble.
uint32_t Indexed4(const uint8_t* row, uint32_t width, const BmpFormat& format, uint32_t* out) {
    uint32_t x = 0;
    for (; x + 1 < width; x += 2) {
        const uint8_t pair = row[x / 2];
        out[x] = format.palette[pair >> 4];
        out[x + 1] = format.palette[pair & 0x0F];
    }
    if (x < width) {
        out[x] = format.palette[row[x / 2] >> 4];
    }
    return 0;
}

// Eight pixels a byte, the first in the high bit.
uint32_t Indexed1(const uint8_t* row, uint32_t width, const BmpFormat& format, uint32_t* out) {
    const uint32_t colours[2] = {format.palette[0], format.palette[1]};
    for (uint32_t x = 0; x < width; ++x) {
        out[x] = colours[row[x / 8] >> (7 - x % 8) & 1];
    }
    return 0;
}

// Blue, green, red: each pixel, but the last, loaded with the next one's first byte, which
// the mask drops; the last may end the file.
uint32_t Bgr24(const uint8_t* row, uint32_t width, const BmpFormat&, uint32_t* out) {
    const uint32_t last = width - 1;
    for (uint32_t x = 0; x < last; ++x) {
        out[x] = Opaque | (Load<4>(row + 3 * x) & 0x00FFFFFFu);
    }
    out[last] = Opaque | Load<3>(row + 3 * last);
    return 0;
}

// 0xAARRGGBB as it stands.
uint32_t Argb32(const uint8_t* row, uint32_t width, const BmpFormat&, uint32_t* out) {
    std::memcpy(out, row, size_t{width} * 4);
    uint32_t alpha = 0;
    for (uint32_t x = 0; x < width; ++x) {
        alpha |= out[x];
    }
    return alpha & Opaque;
}

uint32_t Xrgb32(const uint8_t* row, uint32_t width, const BmpFormat&, uint32_t* out) {
    for (uint32_t x = 0; x < width; ++x) {
        out[x] = Opaque | Load<4>(row + 4 * x);
    }
    return 0;
}

// 16-bit pixels of three channels at fixed places, scaled by the channels' tables.
template <uint32_t redShift, uint32_t greenShift, uint32_t greenMask>
uint32_t Rgb16(const uint8_t* row, uint32_t width, const BmpFormat& format, uint32_t* out) {
    const ChannelMasks& channels = format.channels;
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t value = Load<2>(row + 2 * x);
        out[x] = Opaque | uint32_t{channels.red.levels[value >> redShift & 0x1F]} << 16 |
                 uint32_t{channels.green.levels[value >> greenShift & greenMask]} << 8 |
                 channels.blue.levels[value & 0x1F];
    }
    return 0;
}

template <size_t bytes>
uint32_t Masked(const uint8_t* row, uint32_t width, const BmpFormat& format, uint32_t* out) {
    const ChannelMasks& channels = format.channels;
    uint32_t alpha = 0;
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t value = Load<bytes>(row + bytes * x);
        alpha |= value;
        out[x] = channels.ToArgb(value);
    }
    return alpha & channels.alpha.mask;
}

bool MasksAre(const ChannelMasks& channels, uint32_t red, uint32_t green, uint32_t blue,
              uint32_t alpha) {
    return channels.red.mask == red && channels.green.mask == green &&
           channels.blue.mask == blue && channels.alpha.mask == alpha;
}

RowFunction ChooseRowFunction(const BmpFormat& format) {
    const ChannelMasks& channels = format.channels;
    switch (format.bitsPerPixel) {
    case 1:
        return Indexed1;
    case 4:
        return Indexed4;
    case 8:
        return Indexed8;
    case 16:
        if (MasksAre(channels, 0xF800, 0x07E0, 0x001F, 0)) {
            return Rgb16<11, 5, 0x3F>;
        }
        if (MasksAre(channels, 0x7C00, 0x03E0, 0x001F, 0)) {
            return Rgb16<10, 5, 0x1F>;
        }
        return Masked<2>;
    case 24: // always blue, green, red: 24-bit pixels take no bitfields
        return Bgr24;
    default:
        if (MasksAre(channels, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000)) {
            return Argb32;
        }
        if (MasksAre(channels, 0xFF0000, 0x00FF00, 0x0000FF, 0)) {
            return Xrgb32;
        }
        return Masked<4>;
    }
}

} // namespace

bool DecodeRows(ByteSource& source, const BmpFormat& format, RowSink& sink, bool& alphaSeen,
                std::string& reason) {
    const RowFunction decode = ChooseRowFunction(format);
    const size_t stride = format.rowStride;
    const size_t fitting = source.Capacity() / stride;
    const uint32_t bandRows = fitting < 1               ? 1
                              : fitting < format.height ? static_cast<uint32_t>(fitting)
                                                        : format.height;
    uint32_t alpha = 0;
    for (uint32_t stored = 0; stored < format.height; stored += bandRows) {
        const uint32_t rows =
            bandRows < format.height - stored ? bandRows : format.height - stored;
        // The last row of the file may lack its padding, which the band then lacks too.
        std::span<const uint8_t> band;
        if (!source.Read(format.pixelOffset + stored * stride, rows * stride, band, reason)) {
            return false;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            const uint32_t storedRow = stored + r;
            const uint32_t y = format.topDown ? storedRow : format.height - 1 - storedRow;
            uint32_t* const out = sink.BeginRow(y);
            alpha |= decode(band.data() + r * stride, format.width, format, out);
            sink.EndRow(y);
        }
    }
    alphaSeen = alpha != 0;
    return true;
}

} // namespace quarn::bmp
