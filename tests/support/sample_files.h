// BMP files of any size in each layout the reader takes, filled from a seed: a gradient
// under noise, so that neighbouring pixels differ and every channel bit varies. The
// benchmarks time the reader on them; the sweep tests compare what they become with the
// recorded output.
#pragma once

#include "tests/support/bmp_writer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bmptest {

enum class Layout {
    Bgr24,    // 24 bits, blue, green, red
    Bgra32,   // 32 bits uncompressed: the fourth byte is alpha
    Xrgb32,   // 32 bits, bitfields 0xFF0000, 0xFF00, 0xFF, no alpha
    Rgb565,   // 16 bits, bitfields 5:6:5
    Rgb555,   // 16 bits uncompressed: 5:5:5
    Argb4444, // 16 bits, bitfields 4:4:4:4 in a V4 header: masks the fast paths do not know
    Palette8,
    Palette4,
    Palette1,
    Rle8,
    Rle4,
};

struct LayoutName {
    Layout layout;
    const char* name;
};
// Every layout with a short name for benchmarks and test cases ("bgr24", "rle4").
inline constexpr LayoutName Layouts[] = {
    {Layout::Bgr24, "bgr24"},       {Layout::Bgra32, "bgra32"},
    {Layout::Xrgb32, "xrgb32"},     {Layout::Rgb565, "rgb565"},
    {Layout::Rgb555, "rgb555"},     {Layout::Argb4444, "argb4444"},
    {Layout::Palette8, "palette8"}, {Layout::Palette4, "palette4"},
    {Layout::Palette1, "palette1"}, {Layout::Rle8, "rle8"},
    {Layout::Rle4, "rle4"},
};

// What an RLE stream holds besides encoded and absolute runs that end at each row's end.
struct RleExtras {
    bool deltas = false;       // delta escapes, some past the edges
    bool overlongRuns = false; // runs that go on past the right edge
    bool lineEnds = true;      // every row ends with an end-of-line escape
    bool endMarker = true;     // the stream ends with the end-of-bitmap escape
};

// The file's fields; callers may change them (header size, colour count, masks) before
// WriteBmp. Palettes have the full 2^bits entries. Heights are negative for top-down rows
// (never for RLE).
BmpFile SampleFile(Layout layout, uint32_t width, uint32_t height, bool topDown, uint32_t seed,
                   const RleExtras& extras = {});

// A 64-bit fingerprint of an image or a texture, FNV-1a over its size and its values, so
// that a sweep of many images can be compared with the output it once had.
uint64_t Fingerprint(uint32_t width, uint32_t height, std::span<const uint32_t> values);
// Folds one fingerprint into another, in order.
uint64_t Fold(uint64_t into, uint64_t fingerprint);

// Pixel values of `bits` bits for an image of `count` pixels, the low `bits` bits of the
// noisy gradient.
std::vector<uint32_t> SampleValues(size_t count, uint32_t width, uint32_t bits, uint32_t seed);

} // namespace bmptest
