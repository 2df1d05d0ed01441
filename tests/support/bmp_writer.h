// Builds BMP files field by field for the reader's tests and the fuzzer's seeds, so that
// every test file is visible as code. It writes whatever it is told, valid or not.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace bmptest {

inline constexpr uint32_t BiRgb = 0;
inline constexpr uint32_t BiRle8 = 1;
inline constexpr uint32_t BiRle4 = 2;
inline constexpr uint32_t BiBitfields = 3;

// Red, green, blue and alpha masks.
using Masks = std::array<uint32_t, 4>;
inline constexpr Masks Masks555 = {0x7C00, 0x03E0, 0x001F, 0};
inline constexpr Masks Masks565 = {0xF800, 0x07E0, 0x001F, 0};
inline constexpr Masks Masks888 = {0xFF0000, 0x00FF00, 0x0000FF, 0};
inline constexpr Masks Masks8888 = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};

struct BmpFile {
    // 12 writes the OS/2 core layout (16-bit sizes, 3-byte palette entries); any other
    // value the 40-byte layout, extended by the V4 fields from 108 and the V5 ones from 124.
    uint32_t headerSize = 40;
    int32_t width = 0;
    int32_t height = 0; // negative: rows stored top-down
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = BiRgb;
    std::vector<uint32_t> palette;      // 0xRRGGBB, written as B, G, R (and 0 unless core)
    std::optional<uint32_t> colorsUsed; // by default the palette's length
    // Written after a 40-byte header (red, green, blue) when the compression is bitfields,
    // and always inside V4 and V5 headers.
    Masks masks{};
    std::optional<uint32_t> pixelOffset; // by default where the pixel data is written
    std::vector<uint8_t> pixelData;      // right after the palette
};

std::vector<uint8_t> WriteBmp(const BmpFile& file);

// Packs one value a pixel (a palette index or a packed colour), given top row first, into
// rows padded to 4 bytes, in stored order: bottom-up unless `topDown`.
std::vector<uint8_t> PackRows(uint32_t width, uint32_t bitsPerPixel, bool topDown,
                              const std::vector<uint32_t>& values);

// 0xAARRGGBB reduced into the masks' channels; each 8-bit channel is scaled to its width.
uint32_t PackColour(uint32_t argb, const Masks& masks);

void Store32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

} // namespace bmptest
