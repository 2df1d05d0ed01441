// Decodes RLE8 and RLE4 pixel streams.
#pragma once

#include "quarn/bmp/bmp_format.h"
#include "quarn/bmp/bmp_reader.h"

#include <cstdint>
#include <span>

namespace quarn::bmp {

// Draws the stream that starts at the format's pixel offset into `image`, already sized to
// the format and transparent black. A broken stream only leaves pixels unset.
void DecodeRle(const BmpFormat& format, std::span<const uint8_t> file, Image& image);

} // namespace quarn::bmp
