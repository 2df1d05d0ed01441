// What the BMP case tables are made of: the test picture and its palettes, files that store
// the picture in a given variant, and the two kinds of case.
#pragma once

#include "tests/quarn/bmp/bmp_cases.h"
#include "tests/support/bmp_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bmptest {

inline constexpr uint32_t Black = 0xFF000000;
inline constexpr uint32_t Red = 0xFFFF0000;
inline constexpr uint32_t Green = 0xFF00FF00;
inline constexpr uint32_t Blue = 0xFF0000FF;
inline constexpr uint32_t Yellow = 0xFFFFFF00;
inline constexpr uint32_t Magenta = 0xFFFF00FF;
inline constexpr uint32_t Cyan = 0xFF00FFFF;
inline constexpr uint32_t White = 0xFFFFFFFF;
// What an RLE stream leaves in the pixels it does not set.
inline constexpr uint32_t Clear = 0x00000000;

// The picture: 5 x 3 pixels, so that every depth pads its rows, in colours that every
// channel width holds exactly; no row or column reads the same both ways round.
inline constexpr uint32_t PictureWidth = 5;
inline constexpr uint32_t PictureHeight = 3;
extern const std::vector<uint32_t> Picture;
// Its eight colours, in an order unrelated to the picture's, as its palette at 4 and 8 bits.
extern const std::vector<uint32_t> Palette;
// At 1 bit the picture has two colours.
extern const std::vector<uint32_t> TwoColourPicture;
extern const std::vector<uint32_t> TwoColourPalette;

// The picture with the alpha of each pixel replaced by the matching entry of `alphas`.
std::vector<uint32_t> WithAlpha(const std::vector<uint32_t>& picture,
                                const std::vector<uint32_t>& alphas);

// The picture (or, at 1 bit, the two-colour one) as palette indices. A full palette has
// 2^bits entries (the unused ones grey) and a colour count of 0; otherwise the palette
// holds just the picture's colours and the count says so.
BmpFile PalettePicture(uint32_t headerSize, uint16_t bits, bool topDown, bool fullPalette);

// `picture` (5 pixels a row) as masked pixels packed with `masks`.
BmpFile MaskedPicture(uint32_t headerSize, uint16_t bits, uint32_t compression,
                      const Masks& masks, bool topDown,
                      const std::vector<uint32_t>& picture = Picture);

// Pixel values of `bits` bits as they stand, top row first, `width` a row.
BmpFile RawPixels(uint32_t headerSize, uint16_t bits, uint32_t compression, const Masks& masks,
                  uint32_t width, const std::vector<uint32_t>& values, bool topDown = false);

// An RLE8 or RLE4 file with the palette Palette and the given stream.
BmpFile RleFile(uint32_t compression, int32_t width, int32_t height,
                std::vector<uint8_t> stream);

// The palette image that `PalettePicture` stores.
std::vector<uint32_t> ExpectedPalettePicture(uint16_t bits);

BmpCase Loads(std::string name, const BmpFile& file, uint32_t width,
              std::vector<uint32_t> pixels);
BmpCase Loads(std::string name, std::vector<uint8_t> file, uint32_t width,
              std::vector<uint32_t> pixels);
BmpCase Refused(std::string name, const BmpFile& file, std::string reasonKeyword);
BmpCase Refused(std::string name, std::vector<uint8_t> file, std::string reasonKeyword);

} // namespace bmptest
