// Resampling an image to the size of its texture as its rows arrive, in either order.
#include "quarn/core/resample.h"
#include "tests/support/sample_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace quarn {
namespace {

// What happened to a row: "s3" for source row 3 handed in, "t1" for target row 1 written.
std::string Event(char kind, uint32_t row) {
    std::string event(1, kind);
    event += std::to_string(row);
    return event;
}

// The rows a resampler writes, kept as a whole image, and the events in their order.
class TargetImage final : public RowSink {
public:
    TargetImage(Size size, std::vector<std::string>& events)
        : pixels(size_t{size.width} * size.height), m_width(size.width), m_events(events) {}

    uint32_t* BeginRow(uint32_t y) override { return pixels.data() + size_t{y} * m_width; }
    void EndRow(uint32_t y) override { m_events.push_back(Event('t', y)); }
    void MakeOpaque() override { m_events.push_back("opaque"); }

    std::vector<uint32_t> pixels;

private:
    uint32_t m_width;
    std::vector<std::string>& m_events;
};

struct Resampled {
    std::vector<uint32_t> pixels;
    std::vector<std::string> events;
};

// The pixels, rows top to bottom, handed to a resampler top row first or bottom row first.
Resampled Resample(const std::vector<uint32_t>& pixels, Size from, Size to, bool upwards) {
    Resampled result;
    TargetImage target(to, result.events);
    Resampler resampler(from, to, target);
    for (uint32_t i = 0; i < from.height; ++i) {
        const uint32_t y = upwards ? from.height - 1 - i : i;
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(size_t{y} * from.width), from.width,
                    resampler.BeginRow(y));
        result.events.push_back(Event('s', y));
        resampler.EndRow(y);
    }
    result.pixels = target.pixels;
    return result;
}

// Both orders give the same bits, which are returned.
std::vector<uint32_t> Resample(const std::vector<uint32_t>& pixels, Size from, Size to) {
    const std::vector<uint32_t> downwards = Resample(pixels, from, to, false).pixels;
    EXPECT_EQ(Resample(pixels, from, to, true).pixels, downwards);
    return downwards;
}

TEST(Resampler, ShrinkingAveragesEveryChannelOverTheFootprint) {
    // 4x2 to 2x1: each target pixel is the mean of a 2x2 block.
    const std::vector<uint32_t> pixels{0xFF000000, 0xFFFFFFFF, 0x00102030, 0x00102030,
                                       0xFF000000, 0xFFFFFFFF, 0x80506070, 0x80506070};
    EXPECT_EQ(Resample(pixels, {4, 2}, {2, 1}),
              (std::vector<uint32_t>{0xFF808080, 0x40304050}));
}

TEST(Resampler, ShrinkingByAFractionWeighsPartlyCoveredPixels) {
    // 3 to 2: the targets cover [0, 1.5) and [1.5, 3), across and down.
    const std::vector<uint32_t> pixels{0xFF000000, 0xFF000096, 0xFF0000FF};
    EXPECT_EQ(Resample(pixels, {3, 1}, {2, 1}),
              (std::vector<uint32_t>{0xFF000032, 0xFF0000DC}));
    EXPECT_EQ(Resample(pixels, {1, 3}, {1, 2}),
              (std::vector<uint32_t>{0xFF000032, 0xFF0000DC}));
}

TEST(Resampler, GrowingInterpolatesBetweenPixelCentresAndHoldsTheEdges) {
    // Green is mid-tone, so that reaching past an edge pixel shows instead of being
    // clamped to 0x00 or 0xFF.
    const std::vector<uint32_t> pixels{0xFF004000, 0xFF00C0FF};
    // Target centres fall at -0.25, 0.25, 0.75, 1.25 source pixels, across and down.
    const std::vector<uint32_t> grown{0xFF004000, 0xFF006040, 0xFF00A0BF, 0xFF00C0FF};
    EXPECT_EQ(Resample(pixels, {2, 1}, {4, 1}), grown);
    EXPECT_EQ(Resample(pixels, {1, 2}, {1, 4}), grown);
}

TEST(Resampler, OneColourStaysThatColourAtAnySize) {
    const std::vector<uint32_t> pixels(3 * 5, 0x7F20C0E1);
    EXPECT_EQ(Resample(pixels, {3, 5}, {8, 2}), std::vector<uint32_t>(16, 0x7F20C0E1u));
    EXPECT_EQ(Resample(pixels, {3, 5}, {2, 11}), std::vector<uint32_t>(22, 0x7F20C0E1u));
}

// Each target row is written once, as soon as the last of its source rows has come, so
// that no more rows are kept than one target row spans.
TEST(Resampler, WritesEachTargetRowAsSoonAsItsSourceRowsHaveCome) {
    const std::vector<uint32_t> pixels(6, 0xFF000000);
    using testing::ElementsAre;
    // 6 rows to 3: target row t from source rows 2t and 2t + 1.
    EXPECT_THAT(Resample(pixels, {1, 6}, {1, 3}, false).events,
                ElementsAre("s0", "s1", "t0", "s2", "s3", "t1", "s4", "s5", "t2"));
    EXPECT_THAT(Resample(pixels, {1, 6}, {1, 3}, true).events,
                ElementsAre("s5", "s4", "t2", "s3", "s2", "t1", "s1", "s0", "t0"));
    // 2 rows to 4: the outer targets need one source row, the inner ones both.
    EXPECT_THAT(Resample(pixels, {1, 2}, {1, 4}, false).events,
                ElementsAre("s0", "s1", "t0", "t1", "t2", "t3"));
    EXPECT_THAT(Resample(pixels, {1, 3}, {1, 6}, true).events,
                ElementsAre("s2", "t5", "s1", "t4", "t3", "s0", "t2", "t1", "t0"));
}

// Scales of the shapes that textures meet, up, down, near 1:1 and one axis against the
// other, and the narrowest images, whose taps hold at the edges. Each output is the one
// the resampler has always made: a fingerprint of every pixel, recorded from it before
// its arithmetic was laid out for speed, with the same sums in the same order.
struct ScaleCase {
    Size from;
    Size to;
    uint64_t fingerprint;
};

constexpr ScaleCase Scales[] = {
    {{250, 250}, {256, 256}, 0xD7BCA08C62C57D55},
    {{750, 500}, {512, 512}, 0x5E0B300D43B17E66},
    {{750, 500}, {1024, 512}, 0xD22F8519EBC41C49},
    {{1024, 1024}, {256, 256}, 0x949EB9196474E596},
    {{301, 400}, {512, 512}, 0xB409465C9C424785},
    {{700, 500}, {256, 256}, 0x7106124FDABC722A},
    {{640, 480}, {128, 512}, 0xE9374876FF05BC92},
    {{3, 5}, {8, 2}, 0x6E9A3A57ED195934},
    {{1, 7}, {4, 4}, 0x71D4A877F45AF335},
    {{9, 1}, {2, 2}, 0xF2E3C41647AB555D},
    {{1, 1}, {2, 2}, 0x2B270B573116F8B5},
    {{5, 3}, {1, 1}, 0xFB7465FDC10056D1},
};

TEST(Resampler, EveryPixelOfEachScaleIsAsRecorded) {
    for (const ScaleCase& c : Scales) {
        const std::vector<uint32_t> pixels =
            bmptest::SampleValues(size_t{c.from.width} * c.from.height, c.from.width, 32, 23);
        const std::vector<uint32_t> scaled = Resample(pixels, c.from, c.to);
        EXPECT_EQ(bmptest::Fingerprint(c.to.width, c.to.height, scaled), c.fingerprint)
            << std::hex << "0x" << bmptest::Fingerprint(c.to.width, c.to.height, scaled)
            << std::dec << " from " << c.from.width << "x" << c.from.height << " to "
            << c.to.width << "x" << c.to.height;
    }
}

TEST(Resampler, PassesOpaquenessOn) {
    std::vector<std::string> events;
    TargetImage target({1, 1}, events);
    Resampler resampler({2, 2}, {1, 1}, target);
    resampler.MakeOpaque();
    EXPECT_THAT(events, testing::ElementsAre("opaque"));
}

} // namespace
} // namespace quarn
