// The fuzzer's own check of a piecewise read: a sink that takes the rows of a read and
// holds each against the image that a whole read of the same file gave. A reader that
// writes a row twice, out of order or not at all, leaves a pixel unwritten or makes an
// image opaque that is not, is caught here; the host tests show it on readers made to.
#pragma once

#include "quarn/core/row_sink.h"
#include "tests/support/bmp_image.h"

#include <cstdint>
#include <string>

class RowsOfImage final : public quarn::RowSink {
public:
    explicit RowsOfImage(const bmptest::Image& image);

    uint32_t* BeginRow(uint32_t y) override;
    void EndRow(uint32_t y) override;
    void MakeOpaque() override;

    // After a read that succeeded: empty when every row came once, in one order, with the
    // whole image's pixels but perhaps for the alpha that MakeOpaque sets afterwards, and
    // an image made opaque is opaque; otherwise the first fault.
    std::string Fault() const;

private:
    const bmptest::Image& m_image;
    bmptest::Pixels m_row;
    uint32_t m_rows = 0;    // rows that have come
    bool m_upwards = false; // bottom row first
    bool m_alphaDiffers = false;
    bool m_opaque = false;
    std::string m_fault;
};
