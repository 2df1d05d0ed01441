// Holds the texture format choice to its order of preference, and each conversion of a
// pixel to the nearest level of every channel of the format chosen.
#include "quarn/core/texel_format.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Each lambda plays the part of the support check, so refusing the formats picked so far shows
// which comes next.
TEST(ChooseTextureFormat, PrefersThirtyTwoBitsThenTheBestSixteenBitFormat) {
    EXPECT_EQ(ChooseTextureFormat([](Format) { return true; }), Format::A8R8G8B8);
    EXPECT_EQ(ChooseTextureFormat([](Format f) { return f != Format::A8R8G8B8; }),
              Format::X8R8G8B8);
    // With both 32-bit formats refused, 5-6-5 wins over the two 5-5-5 formats; how those two rank
    // against each other is not pinned here.
    EXPECT_EQ(ChooseTextureFormat([](Format f) {
                  return f == Format::A1R5G5B5 || f == Format::R5G6B5 || f == Format::X1R5G5B5;
              }),
              Format::R5G6B5);
    EXPECT_EQ(ChooseTextureFormat([](Format f) { return f == Format::A1R5G5B5; }),
              Format::A1R5G5B5);
    // Nothing accepted gives Unknown, which a caller has to tell from a usable format.
    EXPECT_EQ(ChooseTextureFormat([](Format) { return false; }), Format::Unknown);
}

struct TexelCase {
    uint32_t argb;
    Format format;
    uint32_t texel;
};

// A channel value v becomes round(v * max / 255). For 0x03 in R5G6B5, red and blue give 0.36, so
// 0, but green gives 0.74, so 1, hence 0x0020; dropping the low bits would give 0. The X formats
// set their unused bits to one whatever the source alpha.
const TexelCase Texels[] = {
    {0x80FF0000, Format::A8R8G8B8, 0x80FF0000},
    {0x00123456, Format::X8R8G8B8, 0xFF123456},
    {0xFFFFFFFF, Format::R5G6B5, 0xFFFF},
    {0xFFFF0000, Format::R5G6B5, 0xF800},
    {0xFF00FF00, Format::R5G6B5, 0x07E0},
    {0xFF0000FF, Format::R5G6B5, 0x001F},
    {0xFF808080, Format::R5G6B5, 0x8410},
    {0xFF030303, Format::R5G6B5, 0x0020},
    {0xFF050505, Format::R5G6B5, 0x0821},
    {0x00FF0000, Format::X1R5G5B5, 0xFC00},
    {0x7FFF0000, Format::A1R5G5B5, 0x7C00},
    {0x80FF0000, Format::A1R5G5B5, 0xFC00},
    {0xFF000032, Format::X1R5G5B5, 0x8006},
    // A1R5G5B5's alpha bit is set from half up: alpha 0x80 exactly, and not 0x7F.
    {0x80000000, Format::A1R5G5B5, 0x8000},
    {0x7FFFFFFF, Format::A1R5G5B5, 0x7FFF},
};

TEST(ConvertTexel, RoundsEachChannelToTheNearestLevel) {
    for (const TexelCase& c : Texels) {
        EXPECT_EQ(ConvertTexel(c.argb, c.format), c.texel)
            << std::hex << c.argb << " format " << static_cast<uint32_t>(c.format);
    }
}

TEST(ConvertRow, WritesLittleEndianTexelsOfTheFormatsSize) {
    const std::vector<uint32_t> row{0xFFFF0000, 0xFF0000FF};
    // Two 16-bit texels fill four bytes; the fifth, 0xAA, must survive, which shows that nothing
    // is written past the row.
    uint8_t sixteen[5] = {0, 0, 0, 0, 0xAA};
    ConvertRow(row, Format::R5G6B5, sixteen);
    EXPECT_EQ(std::vector<uint8_t>(sixteen, sixteen + 5),
              (std::vector<uint8_t>{0x00, 0xF8, 0x1F, 0x00, 0xAA}));

    uint8_t wide[8] = {};
    ConvertRow(row, Format::A8R8G8B8, wide);
    EXPECT_EQ(std::vector<uint8_t>(wide, wide + 8),
              (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF}));
    // A depth format has no texel size here, so the answer is zero.
    EXPECT_EQ(BytesPerTexel(Format::D16), 0u);
}

} // namespace
} // namespace quarn
