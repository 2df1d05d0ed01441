// A BMP file decoded whole into memory, for the BMP reader's tests, its fuzzer and the
// texture benchmarks, which compare images; the engine itself decodes a file's rows
// straight into a texture and never holds its image.
#pragma once

#include "quarn/core/byte_source.h"
#include "tests/support/pixels.h"

#include <cstdint>
#include <span>
#include <string>

namespace bmptest {

// A decoded image: `pixels` holds width x height values, rows top to bottom, each pixel
// 0xAARRGGBB.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    Pixels pixels;
};

// The whole image, through the engine's BmpReader. Returns true with `image` filled, or
// false with `image` empty and `reason` set as ReadHeaders and ReadRows set it.
bool DecodeBmp(quarn::ByteSource& source, Image& image, std::string& reason);
bool DecodeBmp(std::span<const uint8_t> file, Image& image, std::string& reason);

} // namespace bmptest
