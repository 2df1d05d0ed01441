// Separable resampling over a window of rows: box filter down, linear filter up, per
// channel in floats. A target pixel's sums run over its taps in ascending order, whatever
// the order the rows come in, so that both row orders give the same bits.
#include "quarn/core/resample.h"

#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

using Texel = std::array<float, 4>;

Texel Unpack(uint32_t argb) {
    return {float(argb >> 24), float((argb >> 16) & 0xFF), float((argb >> 8) & 0xFF),
            float(argb & 0xFF)};
}

uint32_t Pack(const Texel& texel) {
    uint32_t argb = 0;
    for (float channel : texel) {
        argb =
            (argb << 8) | static_cast<uint32_t>(std::lround(std::clamp(channel, 0.0f, 255.0f)));
    }
    return argb;
}

void Accumulate(Texel& sum, const Texel& value, float weight) {
    for (size_t c = 0; c < sum.size(); ++c) {
        sum[c] += value[c] * weight;
    }
}

} // namespace

Resampler::AxisTaps Resampler::Taps(uint32_t from, uint32_t to) {
    AxisTaps taps(to);
    const double scale = static_cast<double>(from) / to;
    for (uint32_t i = 0; i < to; ++i) {
        if (scale >= 1.0) {
            const double begin = i * scale;
            const double end = begin + scale;
            for (auto s = static_cast<uint32_t>(begin); s < from && s < end; ++s) {
                const double cover = std::min(end, s + 1.0) - std::max(begin, double(s));
                taps[i].push_back({s, static_cast<float>(cover / scale)});
            }
        } else {
            const double centre = std::max(0.0, (i + 0.5) * scale - 0.5);
            const auto left = static_cast<uint32_t>(centre);
            const auto right = std::min(left + 1, from - 1);
            const auto t = static_cast<float>(centre - left);
            taps[i] = {{left, 1.0f - t}, {right, t}};
        }
    }
    return taps;
}

Resampler::Resampler(Size from, Size to, RowSink& target)
    : m_from(from), m_to(to), m_target(target), m_columns(Taps(from.width, to.width)),
      m_rows(Taps(from.height, to.height)), m_sourceRow(from.width), m_targetsLeft(to.height) {
    for (const std::vector<Tap>& taps : m_rows) {
        m_windowRows = std::max(m_windowRows, taps.back().index - taps.front().index + 1);
    }
    m_window.resize(size_t{m_windowRows} * to.width);
}

uint32_t* Resampler::BeginRow(uint32_t) {
    return m_sourceRow.data();
}

void Resampler::EndRow(uint32_t y) {
    if (!m_started) {
        m_started = true;
        m_upwards = m_from.height > 1 && y == m_from.height - 1;
        m_nextTarget = m_upwards ? m_to.height - 1 : 0;
    }
    Texel* const wide = WindowRow(y);
    for (uint32_t x = 0; x < m_to.width; ++x) {
        Texel sum{};
        for (const Tap& tap : m_columns[x]) {
            Accumulate(sum, Unpack(m_sourceRow[tap.index]), tap.weight);
        }
        wide[x] = sum;
    }
    // A target row is complete with the last of its source rows to come: its lowest
    // when they come upwards, else its highest.
    while (m_targetsLeft > 0) {
        const std::vector<Tap>& taps = m_rows[m_nextTarget];
        if (m_upwards ? taps.front().index < y : taps.back().index > y) {
            break;
        }
        WriteTargetRow(m_nextTarget);
        --m_targetsLeft;
        if (m_upwards) {
            --m_nextTarget;
        } else {
            ++m_nextTarget;
        }
    }
}

void Resampler::WriteTargetRow(uint32_t y) {
    uint32_t* const out = m_target.BeginRow(y);
    for (uint32_t x = 0; x < m_to.width; ++x) {
        Texel sum{};
        for (const Tap& tap : m_rows[y]) {
            Accumulate(sum, WindowRow(tap.index)[x], tap.weight);
        }
        out[x] = Pack(sum);
    }
    m_target.EndRow(y);
}

void Resampler::MakeOpaque() {
    m_target.MakeOpaque();
}

} // namespace quarn
