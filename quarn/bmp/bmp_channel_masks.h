// The colour channels of a 16-, 24- or 32-bit pixel as bit masks: their checks, and the
// conversion of one pixel value to 0xAARRGGBB.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quarn::bmp {

// One channel: where its bits sit in the pixel and the largest value they hold (0 when the
// channel is absent).
struct ChannelMask {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t maxValue = 0;

    // The channel of `pixel` scaled to 0..255, rounded to nearest.
    uint32_t Expand(uint32_t pixel) const;
};

struct ChannelMasks {
    ChannelMask red;
    ChannelMask green;
    ChannelMask blue;
    ChannelMask alpha;

    bool HasAlpha() const { return alpha.maxValue != 0; }
    // Alpha is 255 when the pixel has no alpha channel.
    uint32_t ToArgb(uint32_t pixel) const;
};

// Builds the channels from the masks red, green, blue and alpha (alpha may be 0: none).
// False with a reason when a colour mask is zero, or any mask does not fit in
// `bitsPerPixel` bits, is not one run of bits, or overlaps another.
bool MakeChannelMasks(const std::array<uint32_t, 4>& masks, uint32_t bitsPerPixel,
                      ChannelMasks& channels, std::string& reason);

} // namespace quarn::bmp
