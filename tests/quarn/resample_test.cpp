// Resampling an image to the size of its texture.
#include "quarn/core/resample.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(ResamplePixels, SameSizeIsAnExactCopy) {
    const std::vector<uint32_t> pixels{0x12345678, 0x9ABCDEF0, 0x00000000, 0xFFFFFFFF};
    EXPECT_EQ(ResamplePixels(pixels, {2, 2}, {2, 2}), pixels);
}

TEST(ResamplePixels, ShrinkingAveragesEveryChannelOverTheFootprint) {
    // 4x2 to 2x1: each target pixel is the mean of a 2x2 block.
    const std::vector<uint32_t> pixels{0xFF000000, 0xFFFFFFFF, 0x00102030, 0x00102030,
                                       0xFF000000, 0xFFFFFFFF, 0x80506070, 0x80506070};
    EXPECT_EQ(ResamplePixels(pixels, {4, 2}, {2, 1}),
              (std::vector<uint32_t>{0xFF808080, 0x40304050}));
}

TEST(ResamplePixels, ShrinkingByAFractionWeighsPartlyCoveredPixels) {
    // 3 to 2: the targets cover [0, 1.5) and [1.5, 3).
    const std::vector<uint32_t> pixels{0xFF000000, 0xFF000096, 0xFF0000FF};
    EXPECT_EQ(ResamplePixels(pixels, {3, 1}, {2, 1}),
              (std::vector<uint32_t>{0xFF000032, 0xFF0000DC}));
}

TEST(ResamplePixels, GrowingInterpolatesBetweenPixelCentresAndHoldsTheEdges) {
    // Green is mid-tone, so that reaching past an edge pixel shows instead of being
    // clamped to 0x00 or 0xFF.
    const std::vector<uint32_t> pixels{0xFF004000, 0xFF00C0FF};
    // Target centres fall at -0.25, 0.25, 0.75, 1.25 source pixels.
    EXPECT_EQ(ResamplePixels(pixels, {2, 1}, {4, 1}),
              (std::vector<uint32_t>{0xFF004000, 0xFF006040, 0xFF00A0BF, 0xFF00C0FF}));
}

TEST(ResamplePixels, OneColourStaysThatColourAtAnySize) {
    const std::vector<uint32_t> pixels(3 * 5, 0x7F20C0E1);
    const auto result = ResamplePixels(pixels, {3, 5}, {8, 2});
    ASSERT_EQ(result.size(), 16u);
    for (uint32_t pixel : result) {
        EXPECT_EQ(pixel, 0x7F20C0E1u);
    }
}

} // namespace
} // namespace quarn
