// A channel of any width scales to 8 bits exactly as round(v * 255 / max) does, by its
// table up to 8 bits and by shifts above: every value up to 20 bits, and the values at
// and around each end and each power of two up to 30 bits, the widest a colour channel
// can be beside two others.
#include "quarn/bmp/bmp_channel_masks.h"

#include <gtest/gtest.h>

namespace {

uint32_t Rounded(uint64_t value, uint64_t maxValue) {
    return static_cast<uint32_t>((value * 255 + maxValue / 2) / maxValue);
}

TEST(ChannelMask, ScalesEveryWidthAsTheDivisionRoundsIt) {
    for (uint32_t width = 1; width <= 30; ++width) {
        SCOPED_TRACE(width);
        const uint32_t maxValue = (1u << width) - 1;
        quarn::bmp::ChannelMasks channels;
        std::string reason;
        ASSERT_TRUE(
            quarn::bmp::MakeChannelMasks({maxValue << 2, 0x1, 0x2, 0}, 32, channels, reason))
            << reason;
        std::vector<uint32_t> values;
        if (width <= 20) {
            for (uint32_t value = 0; value <= maxValue; ++value) {
                values.push_back(value);
            }
        } else {
            for (uint32_t bit = 0; bit < width; ++bit) {
                for (uint32_t near : {(1u << bit) - 1, 1u << bit, (1u << bit) + 1}) {
                    values.push_back(near & maxValue);
                }
            }
            values.push_back(maxValue - 1);
            values.push_back(maxValue);
        }
        for (uint32_t value : values) {
            ASSERT_EQ(channels.red.Expand(value << 2), Rounded(value, maxValue)) << value;
        }
    }
}

} // namespace
