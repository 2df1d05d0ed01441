// The engine's reader of Windows bitmap files: turns the bytes of a .bmp file into 32-bit
// rows, handed to a sink one by one as they are decoded, or refuses the file with a short
// reason for the log. It reads only what a byte source gives it (no files, no device), so
// it can be tested and fuzzed on any machine.
#pragma once

#include "quarn/bmp/bmp_format.h"
#include "quarn/core/byte_source.h"
#include "quarn/core/row_sink.h"

#include <cstdint>
#include <string>

namespace quarn {

// Decodes a BMP file as image editors write it:
// - info headers of 12 (OS/2 core, 3-byte palette entries), 40, 108 (V4) and 124 (V5) bytes;
// - 1-, 4- and 8-bit palettes, uncompressed or, at 8 and 4 bits, RLE8 and RLE4;
// - 16-bit 555 and, with BI_BITFIELDS, any channel masks (565, 555, with alpha in V4/V5);
// - 24-bit, and 32-bit uncompressed or with BI_BITFIELDS;
// - rows bottom-up or top-down (negative height; uncompressed only), padded to 4 bytes.
// Images without an alpha channel get alpha 255. A 32-bit uncompressed pixel's fourth byte
// is its alpha; an alpha channel that is zero in every pixel is taken as unused, so such an
// image is opaque.
//
// Inconsistent files are refused rather than guessed at: masks that are zero, overlap, leave
// gaps or do not fit the pixel, pixel data that ends before the last row. Three slips of
// common writers are accepted: a palette index beyond the colour table, whose pixels are
// opaque black, 0xFF000000, as Windows shows them; a last row without its padding; and,
// above 8 bits, a colour table of any length (the pixel data offset locates the rows, so
// the table is skipped unread).
//
// An RLE stream places pixels but never sizes anything: pixels that it skips (delta and
// end-of-line escapes) or never reaches (a stream that ends early, without its end-of-bitmap
// marker) stay transparent black, 0x00000000, as a skipped pixel shows what lies beneath;
// runs and deltas that leave the image are clipped at its edges.
//
// The headers are read first, from the first bytes of the file; the pixel data then
// follows in pieces as long as the source's capacity, so that a reader over a file holds
// no more of it at a time.
class BmpReader {
public:
    explicit BmpReader(ByteSource& source) : m_source(source) {}

    // True when the file is a BMP that the reader decodes; false with `reason` set to one
    // short line such as "pixel data offset 4000 is past the end of the 1200-byte file".
    bool ReadHeaders(std::string& reason);
    uint32_t Width() const { return m_format.width; }
    uint32_t Height() const { return m_format.height; }
    // After ReadHeaders: writes every row of the image into the sink, in the order in
    // which the file stores them, and then, when the alpha channel is unused, makes the
    // sink's pixels opaque. False with the source's reason only when the source fails.
    bool ReadRows(RowSink& sink, std::string& reason);

private:
    ByteSource& m_source;
    bmp::BmpFormat m_format;
};

} // namespace quarn
