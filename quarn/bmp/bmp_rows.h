// Decodes uncompressed pixel rows: palette indices of 1 to 8 bits, masked pixels of 16 to
// 32 bits.
#pragma once

#include "quarn/bmp/bmp_format.h"
#include "quarn/bmp/bmp_reader.h"

#include <cstdint>
#include <span>

namespace quarn::bmp {

// Fills `image`, already sized to the format, from the rows that `format` locates in `file`.
void DecodeRows(const BmpFormat& format, std::span<const uint8_t> file, Image& image);

} // namespace quarn::bmp
