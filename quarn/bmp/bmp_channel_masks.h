// The colour channels of a 16-, 24- or 32-bit pixel as bit masks: their checks, and the
// scaling of a channel's value to 8 bits without a division.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quarn::bmp {

// One channel: where its bits sit in the pixel and how many there are (0 when the channel
// is absent).
struct ChannelMask {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t width = 0;
    // Channels of up to 8 bits: each value's level, scaled to 0..255 and rounded to
    // nearest; an absent channel's only value, 0, stays 0.
    std::array<uint8_t, 256> levels{};

    // The channel of `pixel` scaled to 0..255, rounded to nearest: round(v * 255 / max),
    // max = 2^width - 1.
    uint32_t Expand(uint32_t pixel) const {
        const uint32_t value = (pixel & mask) >> shift;
        return width <= 8 ? levels[value] : ExpandWide(value);
    }

    // The same for a channel of 8 to 32 bits by shifts and one multiplication: with
    // n = v * 255 + max / 2 and q = n / max < 2^width, q = (n + 1 + (n >> width)) >> width.
    uint32_t ExpandWide(uint32_t value) const {
        const uint64_t n = uint64_t{value} * 255 + ((uint64_t{1} << width) - 1) / 2;
        return static_cast<uint32_t>((n + 1 + (n >> width)) >> width);
    }
};

struct ChannelMasks {
    ChannelMask red;
    ChannelMask green;
    ChannelMask blue;
    ChannelMask alpha;

    bool HasAlpha() const { return alpha.width != 0; }
    // Alpha is 255 when the pixel has no alpha channel.
    uint32_t ToArgb(uint32_t pixel) const {
        const uint32_t a = HasAlpha() ? alpha.Expand(pixel) : 255;
        return a << 24 | red.Expand(pixel) << 16 | green.Expand(pixel) << 8 |
               blue.Expand(pixel);
    }
};

// Builds the channels from the masks red, green, blue and alpha (alpha may be 0: none).
// False with a reason when a colour mask is zero, or any mask does not fit in
// `bitsPerPixel` bits, is not one run of bits, or overlaps another.
bool MakeChannelMasks(const std::array<uint32_t, 4>& masks, uint32_t bitsPerPixel,
                      ChannelMasks& channels, std::string& reason);

} // namespace quarn::bmp
