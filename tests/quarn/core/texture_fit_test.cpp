// Fitting an image's size to what a device's texture capabilities allow.
#include "quarn/core/texture_fit.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

struct FitCase {
    const char* name;
    Size image;
    TextureCaps caps;
    Size expected;
};

// The fields are, in order: power-of-two sides, square only, maximum width, maximum height and
// maximum aspect ratio. A limit of 0 means no limit, so this device takes any size.
constexpr TextureCaps Free{};
constexpr TextureCaps Pow2{true, false, 2048, 2048, 0};
constexpr TextureCaps Pow2Square{true, true, 2048, 2048, 0};

// Limits win over rounding up: with a maximum of 1000, a side of 3000 ends at 512, the largest
// power of two that fits. For the aspect ratio the long side gives way: 1024x16 at 8 to 1 becomes
// 16 * 8 = 128 wide. The next power of two above 0xFFFFFFFF needs 33 bits, so the last case also
// catches rounding that overflows.
const FitCase Cases[] = {
    {"any size passes a free device", {300, 200}, Free, {300, 200}},
    {"power-of-two sides round up", {300, 200}, Pow2, {512, 256}},
    {"powers of two stay", {256, 64}, Pow2, {256, 64}},
    {"one pixel is a power of two", {1, 1}, Pow2, {1, 1}},
    {"square takes the longer side", {300, 200}, Pow2Square, {512, 512}},
    {"square without power of two", {300, 200}, {false, true, 0, 0, 0}, {300, 300}},
    {"maximum cuts a free side", {5000, 100}, {false, false, 4096, 4096, 0}, {4096, 100}},
    {"maximum of power-of-two device", {3000, 100}, {true, false, 2048, 1000, 0}, {2048, 128}},
    {"odd maximum floors to a power of two",
     {100, 3000},
     {true, false, 1000, 1000, 0},
     {128, 512}},
    {"square within unequal maxima", {4096, 4096}, {true, true, 1024, 512, 0}, {512, 512}},
    {"aspect ratio shortens the long side",
     {1024, 16},
     {true, false, 2048, 2048, 8},
     {128, 16}},
    {"aspect ratio, tall image", {10, 1000}, {false, false, 0, 0, 4}, {10, 40}},
    {"empty image gets one texel", {0, 0}, Pow2, {1, 1}},
    {"huge image is held to the maximum", {0xFFFFFFFF, 8}, Pow2, {2048, 8}},
};

TEST(FitTextureSize, MeetsEveryCapabilityByTheNearestSize) {
    for (const FitCase& c : Cases) {
        // The name tells which row failed, as the loop goes on after a mismatch.
        EXPECT_EQ(FitTextureSize(c.image, c.caps), c.expected) << c.name;
    }
}

} // namespace
} // namespace quarn
