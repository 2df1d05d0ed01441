// The BMP reader: the headers from the first bytes of the source, then the pixel data, to
// the decoder of its encoding.
#include "quarn/bmp/bmp_reader.h"

#include "quarn/bmp/bmp_rle.h"
#include "quarn/bmp/bmp_rows.h"

#include <algorithm>

namespace quarn {

bool BmpReader::ReadHeaders(std::string& reason) {
    const size_t headBytes = std::min(m_source.Size(), bmp::HeadBytes);
    std::span<const uint8_t> head;
    return m_source.Read(0, headBytes, head, reason) &&
           bmp::ReadBmpFormat(head, m_source.Size(), m_format, reason);
}

bool BmpReader::ReadRows(RowSink& sink, std::string& reason) {
    if (bmp::IsRle(m_format.encoding)) {
        return bmp::DecodeRle(m_source, m_format, sink, reason);
    }
    bool alphaSeen = false;
    if (!bmp::DecodeRows(m_source, m_format, sink, alphaSeen, reason)) {
        return false;
    }
    // Many writers fill the alpha channel with zeros because they have no alpha to give:
    // an image that would otherwise be invisible is meant to be opaque.
    if (m_format.encoding == bmp::PixelEncoding::Masked && m_format.channels.HasAlpha() &&
        !alphaSeen) {
        sink.MakeOpaque();
    }
    return true;
}

} // namespace quarn
