// Checks BI_BITFIELDS masks and converts masked pixels to 0xAARRGGBB.
#include "quarn/bmp/bmp_channel_masks.h"

#include <bit>
#include <cstdio>

namespace quarn::bmp {
namespace {

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

} // namespace

uint32_t ChannelMask::Expand(uint32_t pixel) const {
    if (maxValue == 0) {
        return 0;
    }
    const uint64_t value = (pixel & mask) >> shift;
    return static_cast<uint32_t>((value * 255 + maxValue / 2) / maxValue);
}

uint32_t ChannelMasks::ToArgb(uint32_t pixel) const {
    const uint32_t a = HasAlpha() ? alpha.Expand(pixel) : 255;
    return a << 24 | red.Expand(pixel) << 16 | green.Expand(pixel) << 8 | blue.Expand(pixel);
}

bool MakeChannelMasks(const std::array<uint32_t, 4>& masks, uint32_t bitsPerPixel,
                      ChannelMasks& channels, std::string& reason) {
    static constexpr const char* kNames[4] = {"red", "green", "blue", "alpha"};
    ChannelMask* const targets[4] = {&channels.red, &channels.green, &channels.blue,
                                     &channels.alpha};
    for (size_t i = 0; i < masks.size(); ++i) {
        const uint32_t mask = masks[i];
        const std::string name = kNames[i];
        if (mask == 0) {
            if (i == 3) {
                *targets[i] = ChannelMask{};
                continue;
            }
            reason = name + " mask is zero";
            return false;
        }
        if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) {
            reason = name + " mask " + Hex(mask) + " does not fit in " +
                     std::to_string(bitsPerPixel) + " bits";
            return false;
        }
        const uint32_t shift = static_cast<uint32_t>(std::countr_zero(mask));
        const uint64_t run = mask >> shift;
        if ((run & (run + 1)) != 0) {
            reason = name + " mask " + Hex(mask) + " is not one run of bits";
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            if ((masks[j] & mask) != 0) {
                reason = name + " mask " + Hex(mask) + " overlaps the " + kNames[j] + " mask " +
                         Hex(masks[j]);
                return false;
            }
        }
        *targets[i] = ChannelMask{mask, shift, static_cast<uint32_t>(run)};
    }
    return true;
}

} // namespace quarn::bmp
