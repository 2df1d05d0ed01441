// Texture format choice and the conversion of pixels into texels: each 8-bit channel
// reduced to 5 or 6 bits through a table, so that a row costs no division.
#include "quarn/core/texel_format.h"

#include <array>
#include <bit>
#include <cstring>

namespace quarn {
namespace {

// Picks the format in which textures are stored and turns 0xAARRGGBB pixels into its texels,
// singly or by the row. ConvertTexel and ConvertRow share the same packing functions, which read
// tables built at compile time, so both give equal bits for a pixel. MakeRowOpaque works
// afterwards on texels already converted. Texels are copied out as the processor holds them, which
// is the promised little-endian order only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "texels are stored as they are held");

constexpr Format TexturePreference[] = {Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5,
                                        Format::X1R5G5B5, Format::A1R5G5B5};

// Every 8-bit channel value reduced to `bits` bits, rounded to the nearest level.
template <uint32_t bits> constexpr std::array<uint8_t, 256> ReducedLevels() {
    std::array<uint8_t, 256> levels{};
    constexpr uint32_t top = (1u << bits) - 1;
    for (uint32_t channel = 0; channel < 256; ++channel) {
        // Adding 127, just under half of 255, turns the truncating division into rounding. With 5
        // bits, channel 4 gives (124 + 127) / 255 = 0, channel 5 gives (155 + 127) / 255 = 1, and
        // 255 gives 31, the top level.
        levels[channel] = static_cast<uint8_t>((channel * top + 127) / 255);
    }
    return levels;
}
constexpr std::array<uint8_t, 256> FiveBits = ReducedLevels<5>();
constexpr std::array<uint8_t, 256> SixBits = ReducedLevels<6>();

uint32_t R5G6B5Texel(uint32_t argb) {
    return uint32_t{FiveBits[argb >> 16 & 0xFF]} << 11 |
           uint32_t{SixBits[argb >> 8 & 0xFF]} << 5 | FiveBits[argb & 0xFF];
}

// X1R5G5B5 sets the top bit always, A1R5G5B5 from alpha 0x80 up.
uint32_t R5G5B5Texel(uint32_t argb, bool alphaBit) {
    // Alpha is the highest byte, so comparing the whole pixel tests alpha alone: 0x80000000 passes
    // and 0x7FFFFFFF does not, whatever the colour.
    const uint32_t top = !alphaBit || argb >= 0x80000000u ? 0x8000u : 0;
    return top | uint32_t{FiveBits[argb >> 16 & 0xFF]} << 10 |
           uint32_t{FiveBits[argb >> 8 & 0xFF]} << 5 | FiveBits[argb & 0xFF];
}

template <typename Texel, typename Convert>
void ConvertEach(std::span<const uint32_t> argb, uint8_t* out, Convert convert) {
    for (uint32_t pixel : argb) {
        const auto texel = static_cast<Texel>(convert(pixel));
        // Copied by bytes because `out` is a plain byte pointer, which need not be aligned for the
        // texel type.
        std::memcpy(out, &texel, sizeof texel);
        out += sizeof texel;
    }
}

// ORs the bits into each texel in place, so the colour bits stay as they were converted.
template <typename Texel> void SetBits(uint8_t* row, uint32_t width, Texel bits) {
    for (uint32_t x = 0; x < width; ++x, row += sizeof(Texel)) {
        Texel texel;
        std::memcpy(&texel, row, sizeof texel);
        texel |= bits;
        std::memcpy(row, &texel, sizeof texel);
    }
}

} // namespace

Format ChooseTextureFormat(const std::function<bool(Format)>& isSupported) {
    for (Format format : TexturePreference) {
        // The device is asked in order of preference and no further than the first format it
        // supports.
        if (isSupported(format)) {
            return format;
        }
    }
    return Format::Unknown;
}

uint32_t BytesPerTexel(Format format) {
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return 4;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
        return 2;
    default:
        return 0;
    }
}

uint32_t ConvertTexel(uint32_t argb, Format format) {
    switch (format) {
    case Format::A8R8G8B8:
        return argb;
    case Format::X8R8G8B8:
        return argb | 0xFF000000u;
    case Format::R5G6B5:
        return R5G6B5Texel(argb);
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
        return R5G5B5Texel(argb, format == Format::A1R5G5B5);
    default:
        return 0;
    }
}

void ConvertRow(std::span<const uint32_t> argb, Format format, uint8_t* out) {
    switch (format) {
    case Format::A8R8G8B8:
        // The pixels already have this layout, so the row is copied whole.
        std::memcpy(out, argb.data(), argb.size_bytes());
        break;
    case Format::X8R8G8B8:
        ConvertEach<uint32_t>(argb, out, [](uint32_t pixel) { return pixel | 0xFF000000u; });
        break;
    case Format::R5G6B5:
        ConvertEach<uint16_t>(argb, out, R5G6B5Texel);
        break;
    case Format::X1R5G5B5:
    case Format::A1R5G5B5: {
        const bool alphaBit = format == Format::A1R5G5B5;
        ConvertEach<uint16_t>(
            argb, out, [alphaBit](uint32_t pixel) { return R5G5B5Texel(pixel, alphaBit); });
        break;
    }
    default:
        break;
    }
}

void MakeRowOpaque(uint8_t* row, uint32_t width, Format format) {
    // The X formats need nothing here: their conversion has already set the top bits. R5G6B5 has
    // no bits to set.
    if (format == Format::A8R8G8B8) {
        SetBits<uint32_t>(row, width, 0xFF000000u);
    } else if (format == Format::A1R5G5B5) {
        SetBits<uint16_t>(row, width, 0x8000);
    }
}

} // namespace quarn
