// Builds the test picture in each BMP variant, and the cases of the tables.
#include "tests/quarn/bmp/bmp_case_builders.h"

#include <algorithm>

namespace bmptest {

// Turns lists of 0xAARRGGBB colours into BmpFile records, and records or raw bytes into BmpCase
// entries. Colours first become palette indices through IndicesOf or masked values through
// PackColour; PackRows then lays these out as rows. Pictures are listed top row first, so the same
// topDown flag has to reach both StoredHeight and PackRows, or the sign of the height would
// contradict the row order. These vectors are built during static initialisation, so static
// objects of other source files must not read them while being constructed.
const std::vector<uint32_t> Picture = {
    Red,  Green, Blue,    Yellow, Magenta, //
    Cyan, White, Black,   Red,    Green,   //
    Blue, Blue,  Magenta, Cyan,   White,   //
};
const std::vector<uint32_t> Palette = {White, Blue, Black, Red, Cyan, Green, Magenta, Yellow};
const std::vector<uint32_t> TwoColourPicture = {
    Red,  Cyan, Cyan, Red,  Red,  //
    Cyan, Red,  Cyan, Cyan, Red,  //
    Cyan, Cyan, Red,  Cyan, Cyan, //
};
const std::vector<uint32_t> TwoColourPalette = {Cyan, Red};

namespace {

constexpr uint32_t UnusedGrey = 0xFF808080;

// Gives each colour the position of its first match, so Red in Palette becomes 3. An absent colour
// gets palette.size(), one past the last entry, so the palette passed must contain the whole
// picture.
std::vector<uint32_t> IndicesOf(const std::vector<uint32_t>& picture,
                                const std::vector<uint32_t>& palette) {
    std::vector<uint32_t> indices;
    for (uint32_t colour : picture) {
        const auto at = std::find(palette.begin(), palette.end(), colour);
        indices.push_back(static_cast<uint32_t>(at - palette.begin()));
    }
    return indices;
}

// Fifteen pixels at width 5 give 3, or -3 when top-down, since a negative height is how BMP marks
// top-down rows.
int32_t StoredHeight(size_t pixelCount, uint32_t width, bool topDown) {
    const auto height = static_cast<int32_t>(pixelCount / width);
    return topDown ? -height : height;
}

} // namespace

std::vector<uint32_t> WithAlpha(const std::vector<uint32_t>& picture,
                                const std::vector<uint32_t>& alphas) {
    std::vector<uint32_t> result;
    for (size_t i = 0; i < picture.size(); ++i) {
        // Needs one alpha per pixel. The shift keeps just the low eight bits of each: 0x80 on Red
        // gives 0x80FF0000.
        result.push_back((picture[i] & 0x00FFFFFF) | alphas[i] << 24);
    }
    return result;
}

std::vector<uint32_t> ExpectedPalettePicture(uint16_t bits) {
    return bits == 1 ? TwoColourPicture : Picture;
}

BmpFile PalettePicture(uint32_t headerSize, uint16_t bits, bool topDown, bool fullPalette) {
    std::vector<uint32_t> palette = bits == 1 ? TwoColourPalette : Palette;
    BmpFile file;
    if (fullPalette) {
        // The greys go behind the real colours, so the indices do not change: at 4 bits, eight
        // colours and then eight greys.
        palette.resize(size_t{1} << bits, UnusedGrey);
        file.colorsUsed = 0;
    }
    const std::vector<uint32_t> picture = ExpectedPalettePicture(bits);
    file.headerSize = headerSize;
    file.width = PictureWidth;
    file.height = StoredHeight(picture.size(), PictureWidth, topDown);
    file.bitsPerPixel = bits;
    file.palette = palette;
    file.pixelData = PackRows(PictureWidth, bits, topDown, IndicesOf(picture, palette));
    return file;
}

BmpFile MaskedPicture(uint32_t headerSize, uint16_t bits, uint32_t compression,
                      const Masks& masks, bool topDown, const std::vector<uint32_t>& picture) {
    std::vector<uint32_t> values;
    for (uint32_t colour : picture) {
        values.push_back(PackColour(colour, masks));
    }
    return RawPixels(headerSize, bits, compression, masks, PictureWidth, values, topDown);
}

BmpFile RawPixels(uint32_t headerSize, uint16_t bits, uint32_t compression, const Masks& masks,
                  uint32_t width, const std::vector<uint32_t>& values, bool topDown) {
    BmpFile file;
    file.headerSize = headerSize;
    file.width = static_cast<int32_t>(width);
    file.height = StoredHeight(values.size(), width, topDown);
    file.bitsPerPixel = bits;
    file.compression = compression;
    file.masks = masks;
    file.pixelData = PackRows(width, bits, topDown, values);
    return file;
}

BmpFile RleFile(uint32_t compression, int32_t width, int32_t height,
                std::vector<uint8_t> stream) {
    BmpFile file;
    file.width = width;
    file.height = height;
    // Any compression other than BiRle8 gets 4 bits; a case that needs a mismatch changes the
    // depth afterwards.
    file.bitsPerPixel = compression == BiRle8 ? 8 : 4;
    file.compression = compression;
    file.palette = Palette;
    file.pixelData = std::move(stream);
    return file;
}

BmpCase Loads(std::string name, std::vector<uint8_t> file, uint32_t width,
              std::vector<uint32_t> pixels) {
    // The height follows from the pixel count, so eight pixels at width 4 expect a 4 x 2 image.
    const auto height = static_cast<uint32_t>(pixels.size() / width);
    return {std::move(name),
            std::move(file),
            bmptest::Image{width, height, bmptest::Pixels(pixels.begin(), pixels.end())},
            {}};
}

BmpCase Loads(std::string name, const BmpFile& file, uint32_t width,
              std::vector<uint32_t> pixels) {
    return Loads(std::move(name), WriteBmp(file), width, std::move(pixels));
}

BmpCase Refused(std::string name, std::vector<uint8_t> file, std::string reasonKeyword) {
    // The empty optional is what marks the case as a refusal.
    return {std::move(name), std::move(file), std::nullopt, std::move(reasonKeyword)};
}

BmpCase Refused(std::string name, const BmpFile& file, std::string reasonKeyword) {
    return Refused(std::move(name), WriteBmp(file), std::move(reasonKeyword));
}

void PrintTo(const BmpCase& bmpCase, std::ostream* out) {
    *out << bmpCase.name << " (" << bmpCase.file.size() << " bytes)";
}

} // namespace bmptest
