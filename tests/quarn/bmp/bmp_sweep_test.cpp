// Every pixel that the reader makes of a sweep of sizes, layouts and their variants is the
// one it has always made. Each variant's images, at every size, fold into one fingerprint,
// recorded from the reader whose output the valid corpus and the end-to-end pictures had
// confirmed: a change that moves any pixel changes it. The same pictures stored top-down
// give the same fingerprint, and so does reading the files in pieces: the smallest that a
// source can ask for, a row or an RLE step at a time, and pieces of a few rows.
#include "tests/support/bmp_image.h"
#include "tests/support/sample_files.h"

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
// Widths that end a row on every bit and byte of a 4-byte word at each depth, heights of
// one row up to a few, and one image whose rows and RLE stream fill many pieces.
constexpr Size Sizes[] = {{1, 1},  {2, 3},  {3, 2},   {4, 4},   {5, 3},   {7, 2},
                          {8, 5},  {9, 3},  {13, 4},  {16, 2},  {17, 3},  {31, 2},
                          {33, 5}, {64, 4}, {100, 3}, {257, 2}, {600, 30}};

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
        file.compression = bmptest::BiBitfields;
        file.masks = masks;
    };
}

// Clears the alpha bits of every stored pixel of `bytes` bytes (and the rows' padding).
std::function<void(BmpFile&)> NoAlpha(size_t bytes, uint8_t lastByteMask) {
    return [=](BmpFile& file) {
        for (size_t i = bytes - 1; i < file.pixelData.size(); i += bytes) {
            file.pixelData[i] &= lastByteMask;
        }
    };
}

std::function<void(BmpFile&)> Palette(size_t colours) {
    return [=](BmpFile& file) { file.palette.resize(colours); };
}

std::function<void(BmpFile&)> Core() {
    return [](BmpFile& file) { file.headerSize = 12; };
}

const Variant Variants[] = {
    {"bgr24", Layout::Bgr24, {}, {}, 0x79A57503AE4F96C7},
    {"bgr24_core", Layout::Bgr24, Core(), {}, 0x79A57503AE4F96C7},
    {"bgra32", Layout::Bgra32, {}, {}, 0xC35D84D6C8EEE9EC},
    {"bgra32_alpha_unused", Layout::Bgra32, NoAlpha(4, 0x00), {}, 0x79A57503AE4F96C7},
    {"bgra32_v5_bitfields",
     Layout::Bgra32,
     Bitfields(124, bmptest::Masks8888),
     {},
     0xC35D84D6C8EEE9EC},
    {"xrgb32", Layout::Xrgb32, {}, {}, 0x79A57503AE4F96C7},
    {"xbgr32",
     Layout::Xrgb32,
     Bitfields(40, {0x0000FF, 0x00FF00, 0xFF0000, 0}),
     {},
     0x4763FC6B3B762A3E},
    {"a2r10g10b10",
     Layout::Bgra32,
     Bitfields(124, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}),
     {},
     0x7620DBA0DEB2888B},
    {"r11g11b10",
     Layout::Bgra32,
     Bitfields(40, {0xFFE00000, 0x001FFC00, 0x000003FF, 0}),
     {},
     0x1CE8D0ECF9717EEC},
    {"rgb565", Layout::Rgb565, {}, {}, 0xD6ADB9321D134B9E},
    {"rgb555", Layout::Rgb555, {}, {}, 0x9A789FD1139AB496},
    {"argb1555",
     Layout::Rgb565,
     Bitfields(124, {0x7C00, 0x03E0, 0x001F, 0x8000}),
     {},
     0xD37F6A9606D4B173},
    {"rgb332_in_16",
     Layout::Rgb565,
     Bitfields(40, {0x00E0, 0x001C, 0x0003, 0}),
     {},
     0x1599CE55256B124F},
    {"argb4444", Layout::Argb4444, {}, {}, 0x6D77E1DE78973EC7},
    {"argb4444_alpha_unused", Layout::Argb4444, NoAlpha(2, 0x0F), {}, 0xF738347591D99C20},
    {"palette8", Layout::Palette8, {}, {}, 0x7F92237B6515B16A},
    {"palette8_100_colours", Layout::Palette8, Palette(100), {}, 0xE5A0F6E01BC6B22F},
    {"palette8_core", Layout::Palette8, Core(), {}, 0x7F92237B6515B16A},
    {"palette4", Layout::Palette4, {}, {}, 0xDEAD343D0C77385D},
    {"palette4_5_colours", Layout::Palette4, Palette(5), {}, 0xE8C5765AFC9032AC},
    {"palette4_core", Layout::Palette4, Core(), {}, 0xDEAD343D0C77385D},
    {"palette1", Layout::Palette1, {}, {}, 0xE2C7CDECA43C2F87},
    {"palette1_1_colour", Layout::Palette1, Palette(1), {}, 0xAE298E6088F8DE2F},
    {"palette1_core", Layout::Palette1, Core(), {}, 0xE2C7CDECA43C2F87},
    {"rle8", Layout::Rle8, {}, {}, 0x0C89EACEE44082D8},
    {"rle8_50_colours", Layout::Rle8, Palette(50), {}, 0xF30FB9A6900F845F},
    {"rle8_deltas_overlong_runs",
     Layout::Rle8,
     {},
     {true, true, true, true},
     0x77846E7524448DA9},
    {"rle8_no_line_ends", Layout::Rle8, {}, {false, false, false, true}, 0x7802353ADE75B14C},
    {"rle8_no_end_marker", Layout::Rle8, {}, {true, false, true, false}, 0x1859562EA44A5397},
    {"rle4", Layout::Rle4, {}, {}, 0x8D1AE7B18930FDA5},
    {"rle4_5_colours", Layout::Rle4, Palette(5), {}, 0x61A26DB1DC262ECE},
    {"rle4_deltas_overlong_runs",
     Layout::Rle4,
     {},
     {true, true, true, true},
     0xD605686CC2B9CC88},
    {"rle4_no_line_ends", Layout::Rle4, {}, {false, false, false, true}, 0xD7BC9982CB77B2F2},
    {"rle4_no_end_marker", Layout::Rle4, {}, {true, false, true, false}, 0x22DCAC8D73F69296},
};

// RLE rows, and those under the core header's unsigned height, are bottom-up only.
bool ReadsTopDown(const Variant& variant) {
    BmpFile file = bmptest::SampleFile(variant.layout, 1, 1, false, 0, variant.extras);
    if (variant.change) {
        variant.change(file);
    }
    return file.headerSize != 12 && file.compression != bmptest::BiRle8 &&
           file.compression != bmptest::BiRle4;
}

// The fingerprint of every size of the variant in one row order, read in pieces of the
// capacity, or 0 after a failure.
uint64_t SweepFingerprint(const Variant& variant, bool topDown, size_t capacity) {
    uint64_t fingerprint = 0;
    uint32_t seed = 1;
    for (const Size& size : Sizes) {
        BmpFile file = bmptest::SampleFile(variant.layout, size.width, size.height, topDown,
                                           seed++, variant.extras);
        if (variant.change) {
            variant.change(file);
        }
        bmptest::Image image;
        std::string reason;
        const std::vector<uint8_t> bytes = bmptest::WriteBmp(file);
        quarn::SpanSource source(bytes, capacity);
        if (!bmptest::DecodeBmp(source, image, reason)) {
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
    for (const size_t capacity : {SIZE_MAX, size_t{1}, size_t{1000}}) {
        SCOPED_TRACE(capacity == SIZE_MAX ? "whole"
                                          : "in pieces of " + std::to_string(capacity));
        EXPECT_EQ(SweepFingerprint(variant, false, capacity), variant.fingerprint)
            << "bottom-up";
        if (ReadsTopDown(variant)) {
            EXPECT_EQ(SweepFingerprint(variant, true, capacity), variant.fingerprint)
                << "top-down";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpSweep, testing::ValuesIn(Variants),
                         [](const testing::TestParamInfo<Variant>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
