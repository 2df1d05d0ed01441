// The valid BMP variants: the test picture in every header size, depth and row order, the
// mask layouts and RLE streams that editors write, and pixels whose channels need scaling.
#include "tests/quarn/bmp/bmp_case_builders.h"

#include <algorithm>
#include <string>

namespace bmptest {
namespace {

std::string HeaderName(uint32_t headerSize) {
    switch (headerSize) {
    case 12:
        return "core";
    case 40:
        return "info";
    case 108:
        return "v4";
    default:
        return "v5";
    }
}

const Masks& FixedMasks(uint16_t bits) {
    switch (bits) {
    case 16:
        return Masks555;
    case 24:
        return Masks888;
    default:
        return Masks8888;
    }
}

// Every header size with every depth it allows, bottom-up and (where the height is signed)
// top-down, uncompressed. Palettes are full but at 4 bits, where they hold just the eight
// colours that the picture uses.
void AddEveryHeaderAndDepth(std::vector<BmpCase>& cases) {
    for (uint32_t headerSize : {12u, 40u, 108u, 124u}) {
        const bool core = headerSize == 12;
        for (bool topDown : {false, true}) {
            if (core && topDown) {
                continue;
            }
            const std::string suffix = topDown ? "_top_down" : "";
            for (uint16_t bits : {1, 4, 8}) {
                cases.push_back(
                    Loads(HeaderName(headerSize) + "_" + std::to_string(bits) + "bit" + suffix,
                          PalettePicture(headerSize, bits, topDown, core || bits != 4),
                          PictureWidth, ExpectedPalettePicture(bits)));
            }
            for (uint16_t bits : {16, 24, 32}) {
                if (core && bits != 24) {
                    continue;
                }
                cases.push_back(
                    Loads(HeaderName(headerSize) + "_" + std::to_string(bits) + "bit" + suffix,
                          MaskedPicture(headerSize, bits, BiRgb, FixedMasks(bits), topDown),
                          PictureWidth, Picture));
            }
        }
    }
}

void AddBitfields(std::vector<BmpCase>& cases) {
    // Translucent pixels keep their alpha, a zero one included, whether the alpha comes
    // from a mask or from the fourth byte of an uncompressed pixel.
    std::vector<uint32_t> alphas;
    std::vector<uint32_t> oneBitAlphas;
    for (uint32_t i = 0; i < Picture.size(); ++i) {
        alphas.push_back(i * 0x11);
        oneBitAlphas.push_back(i % 2 == 0 ? 0xFF : 0x00);
    }
    const std::vector<uint32_t> translucent = WithAlpha(Picture, alphas);
    const std::vector<uint32_t> cutOut = WithAlpha(Picture, oneBitAlphas);
    const Masks reversed888 = {0x0000FF, 0x00FF00, 0xFF0000, 0};
    const Masks masks1555 = {0x7C00, 0x03E0, 0x001F, 0x8000};
    struct MaskedCase {
        const char* name;
        uint32_t headerSize;
        uint16_t bits;
        uint32_t compression;
        const Masks& masks;
        bool topDown;
        const std::vector<uint32_t>& picture;
    };
    const MaskedCase MaskedCases[] = {
        {"info_16bit_565_bitfields", 40, 16, BiBitfields, Masks565, false, Picture},
        {"info_16bit_555_bitfields", 40, 16, BiBitfields, Masks555, false, Picture},
        {"info_16bit_565_bitfields_top_down", 40, 16, BiBitfields, Masks565, true, Picture},
        {"info_32bit_bitfields_reversed_channels", 40, 32, BiBitfields, reversed888, false,
         Picture},
        {"v4_16bit_565_bitfields", 108, 16, BiBitfields, Masks565, false, Picture},
        {"v4_32bit_bitfields_alpha", 108, 32, BiBitfields, Masks8888, false, translucent},
        {"v5_32bit_bitfields_alpha", 124, 32, BiBitfields, Masks8888, false, translucent},
        {"v5_32bit_alpha_byte", 124, 32, BiRgb, Masks8888, false, translucent},
        {"info_32bit_alpha_byte_top_down", 40, 32, BiRgb, Masks8888, true, translucent},
        {"v5_16bit_1555_bitfields", 124, 16, BiBitfields, masks1555, false, cutOut},
    };
    for (const MaskedCase& c : MaskedCases) {
        cases.push_back(Loads(
            c.name,
            MaskedPicture(c.headerSize, c.bits, c.compression, c.masks, c.topDown, c.picture),
            PictureWidth, c.picture));
    }
}

// Channels narrower or wider than 8 bits scale to 0..255, rounded to nearest.
void AddChannelScaling(std::vector<BmpCase>& cases) {
    cases.push_back(Loads("info_16bit_565_channel_scaling",
                          RawPixels(40, 16, BiBitfields, Masks565, 3, {0x8410, 0x0001, 0xFFFF}),
                          3, {0xFF848284, 0xFF000008, 0xFFFFFFFF}));
    cases.push_back(Loads("info_16bit_555_channel_scaling",
                          RawPixels(40, 16, BiRgb, Masks555, 3, {0x4210, 0x8001, 0x7FFF}), 3,
                          {0xFF848484, 0xFF000008, 0xFFFFFFFF}));
    const Masks masks2101010 = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
    cases.push_back(Loads("v5_32bit_2_10_10_10_bitfields",
                          RawPixels(124, 32, BiBitfields, masks2101010, 2,
                                    {0xC0000000 | 1023u << 20 | 512u << 10,
                                     2u << 30 | 256u << 20 | 1023u << 10 | 768u}),
                          2, {0xFFFF8000, 0xAA40FFBF}));
    cases.push_back(Loads("info_24bit_channel_bytes",
                          RawPixels(40, 24, BiRgb, Masks888, 3, {0x123456, 0xABCDEF, 0x010203}),
                          3, {0xFF123456, 0xFFABCDEF, 0xFF010203}));
    // Eleven 1-bit pixels take two bytes of a row.
    cases.push_back(Loads(
        "info_1bit_two_bytes_a_row",
        [] {
            BmpFile file = RawPixels(40, 1, BiRgb, {}, 11, {1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1});
            file.palette = TwoColourPalette;
            return file;
        }(),
        11, {Red, Cyan, Red, Red, Cyan, Cyan, Cyan, Red, Cyan, Red, Red}));
}

// The picture as RLE streams, with encoded runs, absolute runs (padded to even length),
// end-of-line and end-of-bitmap; Palette indices: white 0, blue 1, black 2, red 3, cyan 4,
// green 5, magenta 6, yellow 7. Rows go bottom-up.
void AddRle(std::vector<BmpCase>& cases) {
    cases.push_back(
        Loads("info_rle8",
              RleFile(BiRle8, 5, 3,
                      {
                          0x02, 0x01, 0x00, 0x03, 0x06, 0x04, 0x00, 0x00, // 1 1 6 4 0
                          0x00, 0x00,                                     // EOL
                          0x00, 0x05, 0x04, 0x00, 0x02, 0x03, 0x05, 0x00, // 4 0 2 3 5
                          0x00, 0x00,                                     // EOL
                          0x01, 0x03, 0x01, 0x05, 0x01, 0x01, 0x01, 0x07, // 3 5 1 7
                          0x01, 0x06, 0x00, 0x01,                         // 6, EOB
                      }),
              PictureWidth, Picture));
    cases.push_back(Loads("info_rle4",
                          RleFile(BiRle4, 5, 3,
                                  {
                                      0x02, 0x11, 0x00, 0x03, 0x64, 0x00, // 1 1 6 4 0
                                      0x00, 0x00,                         // EOL
                                      0x00, 0x05, 0x40, 0x23, 0x50, 0x00, // 4 0 2 3 5
                                      0x00, 0x00,                         // EOL
                                      0x02, 0x35, 0x02, 0x17, 0x01, 0x60, // 3 5 1 7 6
                                      0x00, 0x01,                         // EOB
                                  }),
                          PictureWidth, Picture));
    // A delta moves 2 right and 1 up, over pixels that stay unset.
    cases.push_back(Loads(
        "info_rle8_delta",
        RleFile(BiRle8, 4, 2, {0x01, 0x03, 0x00, 0x02, 0x02, 0x01, 0x01, 0x05, 0x00, 0x01}), 4,
        {Clear, Clear, Clear, Green, Red, Clear, Clear, Clear}));
    cases.push_back(Loads("info_rle8_end_marker_only", RleFile(BiRle8, 2, 2, {0x00, 0x01}), 2,
                          {Clear, Clear, Clear, Clear}));
}

// Indices beyond the colour table, which Windows shows as black pixels: in rows, and in the
// encoded and absolute runs of both RLE forms, up to the largest index of 8 bits.
void AddIndicesBeyondPalette(std::vector<BmpCase>& cases) {
    // The first two stored pixels, the bottom row's first two, take indices 9 and 255 of
    // the eight colours.
    std::vector<uint32_t> twoBlack = Picture;
    twoBlack[10] = twoBlack[11] = Black;
    BmpFile eightBit = PalettePicture(40, 8, false, false);
    eightBit.pixelData[0] = 9;
    eightBit.pixelData[1] = 255;
    cases.push_back(
        Loads("info_8bit_indices_beyond_palette", eightBit, PictureWidth, twoBlack));

    // At 1 bit with one colour, index 1 is beyond it.
    std::vector<uint32_t> redsBlack = TwoColourPicture;
    std::replace(redsBlack.begin(), redsBlack.end(), Red, Black);
    BmpFile oneBit = PalettePicture(40, 1, false, false);
    oneBit.palette.resize(1);
    cases.push_back(
        Loads("info_1bit_index_beyond_one_colour_palette", oneBit, PictureWidth, redsBlack));

    // Palette has eight colours, 0 to 7 (red 3, green 5).
    cases.push_back(Loads("info_rle8_indices_beyond_palette",
                          RleFile(BiRle8, 5, 1,
                                  {
                                      0x02, 0x08,                         // 8 8
                                      0x00, 0x03, 0x03, 0xC8, 0x05, 0x00, // 3 200 5
                                      0x00, 0x01,                         // EOB
                                  }),
                          5, {Black, Black, Red, Black, Green}));
    cases.push_back(Loads("info_rle4_indices_beyond_palette",
                          RleFile(BiRle4, 5, 1,
                                  {
                                      0x02, 0x3F,             // 3 15
                                      0x00, 0x03, 0x9A, 0x50, // 9 10 5
                                      0x00, 0x01,             // EOB
                                  }),
                          5, {Red, Black, Black, Black, Green}));
}

} // namespace

std::vector<BmpCase> ValidBmpCases() {
    std::vector<BmpCase> cases;
    AddEveryHeaderAndDepth(cases);
    AddBitfields(cases);
    AddChannelScaling(cases);
    AddRle(cases);
    AddIndicesBeyondPalette(cases);
    return cases;
}

} // namespace bmptest
