// Decodes RLE8 and RLE4 pixel streams.
#pragma once

#include "quarn/bmp/bmp_format.h"
#include "quarn/core/byte_source.h"
#include "quarn/core/row_sink.h"

#include <string>

namespace quarn::bmp {

// Draws the stream that starts at the format's pixel offset into rows, bottom row first,
// and writes every row of the image into the sink, drawn or not: what the stream does not
// draw is transparent black. A broken stream only leaves pixels unset. False with the
// source's reason when it cannot be read.
bool DecodeRle(ByteSource& source, const BmpFormat& format, RowSink& sink, std::string& reason);

} // namespace quarn::bmp
