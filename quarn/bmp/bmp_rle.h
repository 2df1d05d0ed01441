// Decodes RLE8 and RLE4 pixel streams.
#pragma once

#include "quarn/bmp/bmp_format.h"
#include "quarn/bmp/bmp_reader.h"

#include <cstdint>
#include <span>
#include <string>

namespace quarn::bmp {

// Draws the stream that starts at the format's pixel offset into `image`, already sized to
// the format and transparent black. False with a reason at a palette index beyond the
// palette; a broken stream otherwise only leaves pixels unset.
bool DecodeRle(const BmpFormat& format, std::span<const uint8_t> file, Image& image,
               std::string& reason);

} // namespace quarn::bmp
