// BMP files of given pixels, for the tests of what the engine does with an image: the
// texture it makes, the formats it converts into and the sizes it resamples to.
#pragma once

#include <cstdint>
#include <vector>

namespace bmptest {

// A 32-bit BMP of `pixels` (0xAARRGGBB, top row first, `width` to a row), alpha kept.
std::vector<uint8_t> PictureFile(uint32_t width, const std::vector<uint32_t>& pixels);

} // namespace bmptest
