// Scales an image of 0xAARRGGBB pixels to another size as its rows arrive.
#pragma once

#include "quarn/core/row_sink.h"
#include "quarn/core/size.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarn {

// A sink for the rows of an image of `from` pixels that hands the rows of the image scaled
// to `to` on to `target`, one axis at a time: averaged over each target pixel's footprint
// when shrinking, interpolated linearly between pixel centres when growing. Each row is
// scaled along its width as it arrives and kept only until the target rows that it
// weighs in are written: a window of a few rows, however tall the image. The target gets
// its rows in the order the source rows come, each once all its source rows are there.
class Resampler final : public RowSink {
public:
    Resampler(Size from, Size to, RowSink& target);

    uint32_t* BeginRow(uint32_t y) override;
    void EndRow(uint32_t y) override;
    void MakeOpaque() override;

private:
    // The source pixels, ascending, and their weights that make each target pixel along
    // one axis: target i sums the `count[i]` taps from `first[i]` on.
    struct AxisTaps {
        std::vector<uint32_t> first;
        std::vector<uint32_t> count;
        std::vector<uint32_t> index;
        std::vector<float> weight;
    };
    static AxisTaps Taps(uint32_t from, uint32_t to);

    void LayOutColumnTaps();
    void WriteTargetRow(uint32_t y);
    // A row of the window: four floats a pixel, in the byte order of the pixels.
    float* WindowRow(uint32_t sourceRow) {
        return m_window.data() + size_t{sourceRow % m_windowRows} * m_to.width * 4;
    }

    Size m_from;
    Size m_to;
    RowSink& m_target;
    AxisTaps m_columns;
    AxisTaps m_rows;
    // The columns' taps as the row pass reads them: m_columnTaps to each target pixel, each
    // its source pixel's first float in the unpacked row and its weight four times over.
    uint32_t m_columnTaps = 1;
    std::vector<uint32_t> m_columnOffsets;
    std::vector<float> m_columnWeights;
    std::vector<uint32_t> m_sourceRow;
    std::vector<float> m_unpackedRow; // the source row, four floats a pixel
    // The last source rows to arrive, scaled along their width, each in the slot of its
    // index modulo the rows that a target row spans at most.
    uint32_t m_windowRows = 1;
    std::vector<float> m_window;
    std::vector<const float*> m_tapRows; // the window rows of the target row being written
    std::vector<float> m_tapWeights;     // and their weights, each four times over
    bool m_upwards = false;              // the rows come bottom first
    bool m_started = false;              // a row has come, so the order is known
    uint32_t m_nextTarget = 0;           // the next target row to write
    uint32_t m_targetsLeft = 0;          // target rows not yet written
};

} // namespace quarn
