// libFuzzer target for the engine's BMP reader: any bytes must give a sound image or a
// reason, never a crash, an out-of-bounds access, a hang or an unbounded allocation (the
// sanitizers and libFuzzer's limits catch those; the checks here catch wrong results).
// Each input is read twice, whole and in the smallest pieces a source can ask for, a row
// or an RLE step at a time, which must give the same image or the same reason. The
// piecewise rows are compared with the whole image's as they arrive, through one row, so
// that an input claiming a large image costs one image, not two.
#include "quarn/bmp/bmp_reader.h"
#include "tests/support/bmp_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace {

// Rows that must be the image's: each once, in one order, the same pixels but perhaps for
// the alpha that MakeOpaque sets afterwards. Anything else aborts.
class RowsOfImage final : public quarn::RowSink {
public:
    explicit RowsOfImage(const bmptest::Image& image)
        : m_image(image), m_row(bmptest::Pixels::Unset(image.width)) {}

    uint32_t* BeginRow(uint32_t y) override {
        if (m_rows == 0) {
            m_upwards = m_image.height > 1 && y == m_image.height - 1;
        }
        if (m_rows == m_image.height ||
            y != (m_upwards ? m_image.height - 1 - m_rows : m_rows)) {
            std::abort();
        }
        // Each row starts as bytes of its own, so that a pixel that the reader leaves
        // unwritten cannot pass for the whole image's, which held something else.
        std::memset(m_row.data(), int(y & 0xFF) ^ 0xA5, m_row.size() * sizeof(uint32_t));
        return m_row.data();
    }
    void EndRow(uint32_t y) override {
        const uint32_t* const whole = m_image.pixels.data() + size_t{y} * m_image.width;
        if (std::memcmp(m_row.data(), whole, m_row.size() * sizeof(uint32_t)) != 0) {
            for (uint32_t x = 0; x < m_image.width; ++x) {
                if ((m_row[x] | 0xFF000000u) != (whole[x] | 0xFF000000u)) {
                    std::abort();
                }
            }
            m_alphaDiffers = true;
        }
        ++m_rows;
    }
    void MakeOpaque() override { m_opaque = true; }

    // After a read that succeeded: every row came, and the pixels are the whole image's
    // with their alpha as it ended.
    bool Complete() const {
        if (m_rows != m_image.height) {
            return false;
        }
        if (!m_opaque) {
            return !m_alphaDiffers;
        }
        for (uint32_t argb : m_image.pixels) {
            if (argb >> 24 != 0xFF) {
                return false;
            }
        }
        return true;
    }

private:
    const bmptest::Image& m_image;
    bmptest::Pixels m_row;
    uint32_t m_rows = 0;    // rows that have come
    bool m_upwards = false; // bottom row first
    bool m_alphaDiffers = false;
    bool m_opaque = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    bmptest::Image image;
    std::string reason;
    const bool loaded = bmptest::DecodeBmp(file, image, reason);
    if (loaded) {
        const bool withinLimits = image.width >= 1 && image.height >= 1 &&
                                  image.width <= quarn::MaxImageSide &&
                                  image.height <= quarn::MaxImageSide &&
                                  size_t{image.width} * image.height <= quarn::MaxImagePixels;
        if (!withinLimits || image.pixels.size() != size_t{image.width} * image.height) {
            std::abort();
        }
    } else if (reason.empty() || !image.pixels.empty()) {
        std::abort();
    }

    quarn::SpanSource pieces(file, 1);
    quarn::BmpReader reader(pieces);
    std::string piecewiseReason;
    // A source in memory never fails, so the whole decode fails only in its headers.
    const bool headersRead = reader.ReadHeaders(piecewiseReason);
    if (headersRead != loaded || piecewiseReason != reason) {
        std::abort();
    }
    if (loaded) {
        RowsOfImage rows(image);
        if (reader.Width() != image.width || reader.Height() != image.height ||
            !reader.ReadRows(rows, piecewiseReason) || !rows.Complete()) {
            std::abort();
        }
    }
    return 0;
}
