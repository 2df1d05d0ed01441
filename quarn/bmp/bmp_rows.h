// Decodes uncompressed pixel rows, a band of them at a time: palette indices of 1 to 8
// bits, masked pixels of 16 to 32 bits.
#pragma once

#include "quarn/bmp/bmp_format.h"
#include "quarn/core/byte_source.h"
#include "quarn/core/row_sink.h"

#include <string>

namespace quarn::bmp {

// Reads the rows that `format` locates, as many at a time as the source's capacity holds,
// and writes each into the sink, in the order the file stores them. `alphaSeen` tells
// afterwards whether any pixel's alpha field was nonzero. False with the source's reason
// when it cannot be read.
bool DecodeRows(ByteSource& source, const BmpFormat& format, RowSink& sink, bool& alphaSeen,
                std::string& reason);

} // namespace quarn::bmp
