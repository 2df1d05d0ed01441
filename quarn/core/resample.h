// Scales an image of 0xAARRGGBB pixels to another size as its rows arrive.
#pragma once

#include "quarn/core/device_choice.h"
#include "quarn/core/row_sink.h"

#include <array>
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
    using Texel = std::array<float, 4>; // A, R, G, B

    struct Tap {
        uint32_t index;
        float weight;
    };
    // For every target index along one axis, the source indices, ascending, and weights
    // that make it.
    using AxisTaps = std::vector<std::vector<Tap>>;
    static AxisTaps Taps(uint32_t from, uint32_t to);

    void WriteTargetRow(uint32_t y);
    Texel* WindowRow(uint32_t sourceRow) {
        return m_window.data() + size_t{sourceRow % m_windowRows} * m_to.width;
    }

    Size m_from;
    Size m_to;
    RowSink& m_target;
    AxisTaps m_columns;
    AxisTaps m_rows;
    std::vector<uint32_t> m_sourceRow;
    // The last source rows to arrive, scaled along their width, each in the slot of its
    // index modulo the rows that a target row spans at most.
    uint32_t m_windowRows = 1;
    std::vector<Texel> m_window;
    bool m_upwards = false;     // the rows come bottom first
    bool m_started = false;     // a row has come, so the order is known
    uint32_t m_nextTarget = 0;  // the next target row to write
    uint32_t m_targetsLeft = 0; // target rows not yet written
};

} // namespace quarn
