// Every pixel that the reader makes of a sweep of sizes, layouts and their variants is the
// one it has always made. Each variant's images, at every size, fold into one fingerprint,
// recorded from the reader whose output the valid corpus and the end-to-end pictures had
// confirmed: a change that moves any pixel changes it. The same pictures stored top-down
// give the same fingerprint, and so does reading the files in the smallest pieces that a
// source can ask for, a row or an RLE step at a time.
#include "quarn/bmp/bmp_reader.h"
#include "tests/bmp/sample_files.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using bmptest::BmpFile;
using bmptest::Layout;
using bmptest::RleExtras;

struct Size {
    uint32_t width;
    uint32_t height;
};
// Widths that end a row on every bit and byte of a 4-byte word at each depth, and heights
// of one row up to a few.
constexpr Size kSizes[] = {{1, 1},  {2, 3},  {3, 2},   {4, 4},  {5, 3},  {7, 2},
                           {8, 5},  {9, 3},  {13, 4},  {16, 2}, {17, 3}, {31, 2},
                           {33, 5}, {64, 4}, {100, 3}, {257, 2}};

struct Variant {
    const char* name;
    Layout layout;
    std::function<void(BmpFile&)> change; // of the sample file's fields
    RleExtras extras;
    uint64_t fingerprint;
};

std::function<void(BmpFile&)> Bitfields(uint32_t headerSize, bmptest::Masks masks) {
    return [=](BmpFile& file) {
        file.headerSize = headerSize;
        file.compression = bmptest::kBiBitfields;
        file.masks = masks;
    };
}

// Clears the alpha bits of every stored pixel of `bytes` bytes (and the rows' padding).
std::function<void(BmpFile&)> NoAlpha(size_t bytes, uint8_t lastByteMask) {
    return [=](BmpFile& file) {
        for (size_t i = bytes - 1; i < file.pixelData.size(); i += bytes)
            file.pixelData[i] &= lastByteMask;
    };
}

std::function<void(BmpFile&)> Palette(size_t colours) {
    return [=](BmpFile& file) { file.palette.resize(colours); };
}

std::function<void(BmpFile&)> Core() {
    return [](BmpFile& file) { file.headerSize = 12; };
}

const Variant kVariants[] = {
    {"bgr24", Layout::Bgr24, {}, {}, 0x557B14606B5BF146},
    {"bgr24_core", Layout::Bgr24, Core(), {}, 0x557B14606B5BF146},
    {"bgra32", Layout::Bgra32, {}, {}, 0x7010093E1151481D},
    {"bgra32_alpha_unused", Layout::Bgra32, NoAlpha(4, 0x00), {}, 0x557B14606B5BF146},
    {"bgra32_v5_bitfields",
     Layout::Bgra32,
     Bitfields(124, bmptest::kMasks8888),
     {},
     0x7010093E1151481D},
    {"xrgb32", Layout::Xrgb32, {}, {}, 0x557B14606B5BF146},
    {"xbgr32",
     Layout::Xrgb32,
     Bitfields(40, {0x0000FF, 0x00FF00, 0xFF0000, 0}),
     {},
     0xFC53B07240B8621A},
    {"a2r10g10b10",
     Layout::Bgra32,
     Bitfields(124, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}),
     {},
     0x53110C0DB7AFA8B6},
    {"r11g11b10",
     Layout::Bgra32,
     Bitfields(40, {0xFFE00000, 0x001FFC00, 0x000003FF, 0}),
     {},
     0xB1B971AC9248123A},
    {"rgb565", Layout::Rgb565, {}, {}, 0x2F9C2DDE5A5A0E2A},
    {"rgb555", Layout::Rgb555, {}, {}, 0xFC54D5A02F6A0048},
    {"argb1555",
     Layout::Rgb565,
     Bitfields(124, {0x7C00, 0x03E0, 0x001F, 0x8000}),
     {},
     0xB28D160C218468AE},
    {"rgb332_in_16",
     Layout::Rgb565,
     Bitfields(40, {0x00E0, 0x001C, 0x0003, 0}),
     {},
     0xCC9F41583BEEC452},
    {"argb4444", Layout::Argb4444, {}, {}, 0x9651219CBA5B2F39},
    {"argb4444_alpha_unused", Layout::Argb4444, NoAlpha(2, 0x0F), {}, 0x0F79F4BB370C5392},
    {"palette8", Layout::Palette8, {}, {}, 0x724B4A2D5BE9C5A7},
    {"palette8_100_colours", Layout::Palette8, Palette(100), {}, 0xF1F0434E8F76B764},
    {"palette8_core", Layout::Palette8, Core(), {}, 0x724B4A2D5BE9C5A7},
    {"palette4", Layout::Palette4, {}, {}, 0x8CC28BB016E51B24},
    {"palette4_5_colours", Layout::Palette4, Palette(5), {}, 0xC3C345C4F183382E},
    {"palette4_core", Layout::Palette4, Core(), {}, 0x8CC28BB016E51B24},
    {"palette1", Layout::Palette1, {}, {}, 0xBFF2C06B6801D859},
    {"palette1_1_colour", Layout::Palette1, Palette(1), {}, 0x3B9C6F5F4CC5DC25},
    {"palette1_core", Layout::Palette1, Core(), {}, 0xBFF2C06B6801D859},
    {"rle8", Layout::Rle8, {}, {}, 0x0F60499B621063B0},
    {"rle8_50_colours", Layout::Rle8, Palette(50), {}, 0xFF0C480F007E9255},
    {"rle8_deltas_overlong_runs",
     Layout::Rle8,
     {},
     {true, true, true, true},
     0x347914DA254E48FE},
    {"rle8_no_line_ends", Layout::Rle8, {}, {false, false, false, true}, 0xB4553994C2245631},
    {"rle8_no_end_marker", Layout::Rle8, {}, {true, false, true, false}, 0x5E0890A449C41937},
    {"rle4", Layout::Rle4, {}, {}, 0x71C589B229C49E07},
    {"rle4_5_colours", Layout::Rle4, Palette(5), {}, 0x2A8F8EC6CB5177A6},
    {"rle4_deltas_overlong_runs",
     Layout::Rle4,
     {},
     {true, true, true, true},
     0x14AC114B24FC3014},
    {"rle4_no_line_ends", Layout::Rle4, {}, {false, false, false, true}, 0xAE29B0FA610AD9BE},
    {"rle4_no_end_marker", Layout::Rle4, {}, {true, false, true, false}, 0x4BB83FFEC3F4A8D2},
};

// RLE rows, and those under the core header's unsigned height, are bottom-up only.
bool ReadsTopDown(const Variant& variant) {
    BmpFile file = bmptest::SampleFile(variant.layout, 1, 1, false, 0, variant.extras);
    if (variant.change)
        variant.change(file);
    return file.headerSize != 12 && file.compression != bmptest::kBiRle8 &&
           file.compression != bmptest::kBiRle4;
}

// The fingerprint of every size of the variant in one row order, read in pieces of the
// capacity, or 0 after a failure.
uint64_t SweepFingerprint(const Variant& variant, bool topDown, size_t capacity) {
    uint64_t fingerprint = 0;
    uint32_t seed = 1;
    for (const Size& size : kSizes) {
        BmpFile file = bmptest::SampleFile(variant.layout, size.width, size.height, topDown,
                                           seed++, variant.extras);
        if (variant.change)
            variant.change(file);
        quarn::Image image;
        std::string reason;
        const std::vector<uint8_t> bytes = bmptest::WriteBmp(file);
        quarn::SpanSource source(bytes, capacity);
        if (!quarn::DecodeBmp(source, image, reason)) {
            ADD_FAILURE() << size.width << " x " << size.height << " refused: " << reason;
            return 0;
        }
        fingerprint = bmptest::Fold(
            fingerprint, bmptest::Fingerprint(image.width, image.height, image.pixels));
    }
    return fingerprint;
}

class BmpSweep : public testing::TestWithParam<Variant> {};

TEST_P(BmpSweep, EveryPixelIsAsRecorded) {
    const Variant& variant = GetParam();
    for (const size_t capacity : {SIZE_MAX, size_t{1}}) {
        SCOPED_TRACE(capacity == 1 ? "in pieces" : "whole");
        EXPECT_EQ(SweepFingerprint(variant, false, capacity), variant.fingerprint)
            << "bottom-up";
        if (ReadsTopDown(variant)) {
            EXPECT_EQ(SweepFingerprint(variant, true, capacity), variant.fingerprint)
                << "top-down";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpSweep, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<Variant>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
