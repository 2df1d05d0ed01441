// Checks BI_BITFIELDS masks and makes the tables that scale their channels.
#include "quarn/bmp/bmp_channel_masks.h"

#include "quarn/core/joined_text.h"

#include <bit>
#include <cstdio>

namespace quarn::bmp {
namespace {

// MakeChannelMasks walks the four masks in the order red, green, blue, alpha and stops at the
// first that breaks a rule, with a reason that names it. A mask that passes goes to
// MakeChannelMask, which fills the channel's table of levels. Channels ahead of a failing one have
// been overwritten by then, so `channels` is complete only when the result is true.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

ChannelMask MakeChannelMask(uint32_t mask, uint32_t shift, uint32_t width) {
    ChannelMask channel{mask, shift, width, {}};
    // A wider channel leaves its table at zero, since Expand computes those levels through
    // ExpandWide.
    if (width <= 8) {
        const uint32_t maxValue = (1u << width) - 1;
        for (uint32_t value = 0; value <= maxValue; ++value) {
            // Adding half the divisor rounds to nearest: at width 5, maxValue is 31 and value 16
            // gives (4080 + 15) / 31 = 132.
            channel.levels[value] =
                static_cast<uint8_t>((value * 255 + maxValue / 2) / maxValue);
        }
    }
    return channel;
}

} // namespace

bool MakeChannelMasks(const std::array<uint32_t, 4>& masks, uint32_t bitsPerPixel,
                      ChannelMasks& channels, std::string& reason) {
    static constexpr const char* Names[4] = {"red", "green", "blue", "alpha"};
    ChannelMask* const targets[4] = {&channels.red, &channels.green, &channels.blue,
                                     &channels.alpha};
    for (size_t i = 0; i < masks.size(); ++i) {
        const uint32_t mask = masks[i];
        const char* const name = Names[i];
        if (mask == 0) {
            if (i == 3) {
                *targets[i] = ChannelMask{};
                continue;
            }
            reason = JoinText({name, " mask is zero"});
            return false;
        }
        // The depth is tested first because shifting a 32-bit value by 32 is undefined; at 32 bits
        // any mask fits.
        if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) {
            reason = JoinText(
                {name, " mask ", Hex(mask), " does not fit in ", bitsPerPixel, " bits"});
            return false;
        }
        const uint32_t shift = static_cast<uint32_t>(std::countr_zero(mask));
        const uint64_t run = mask >> shift;
        // Adding 1 to an unbroken run carries past all its bits: 0b111 & 0b1000 is 0, but 0b101 &
        // 0b110 leaves 0b100.
        if ((run & (run + 1)) != 0) {
            reason = JoinText({name, " mask ", Hex(mask), " is not one run of bits"});
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            if ((masks[j] & mask) != 0) {
                reason = JoinText({name, " mask ", Hex(mask), " overlaps the ", Names[j],
                                   " mask ", Hex(masks[j])});
                return false;
            }
        }
        *targets[i] = MakeChannelMask(mask, shift, static_cast<uint32_t>(std::popcount(mask)));
    }
    return true;
}

} // namespace quarn::bmp
