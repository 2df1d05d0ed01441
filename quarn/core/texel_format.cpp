// Texture format choice and the conversion of pixels into texels.
#include "quarn/core/texel_format.h"

namespace quarn {
namespace {

constexpr Format kTexturePreference[] = {Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5,
                                         Format::X1R5G5B5, Format::A1R5G5B5};

// An 8-bit channel reduced to `bits` bits, rounded to the nearest level.
uint32_t Reduce(uint32_t channel, uint32_t bits) {
    const uint32_t top = (1u << bits) - 1;
    return (channel * top + 127) / 255;
}

} // namespace

Format ChooseTextureFormat(const std::function<bool(Format)>& isSupported) {
    for (Format format : kTexturePreference) {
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
    const uint32_t a = argb >> 24;
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    switch (format) {
    case Format::A8R8G8B8:
        return argb;
    case Format::X8R8G8B8:
        return argb | 0xFF000000u;
    case Format::R5G6B5:
        return (Reduce(r, 5) << 11) | (Reduce(g, 6) << 5) | Reduce(b, 5);
    case Format::X1R5G5B5:
    case Format::A1R5G5B5: {
        const uint32_t top = (format == Format::X1R5G5B5 || a >= 128) ? 0x8000u : 0;
        return top | (Reduce(r, 5) << 10) | (Reduce(g, 5) << 5) | Reduce(b, 5);
    }
    default:
        return 0;
    }
}

void ConvertRow(std::span<const uint32_t> argb, Format format, uint8_t* out) {
    const uint32_t bytes = BytesPerTexel(format);
    for (uint32_t pixel : argb) {
        const uint32_t texel = ConvertTexel(pixel, format);
        for (uint32_t i = 0; i < bytes; ++i) {
            *out++ = static_cast<uint8_t>(texel >> (8 * i));
        }
    }
}

} // namespace quarn
