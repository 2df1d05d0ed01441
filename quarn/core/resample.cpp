// Separable resampling over a window of rows: box filter down, linear filter up, per
// channel in floats. A target pixel's sums run over its taps in ascending order, whatever
// the order the rows come in, so that both row orders give the same bits.
//
// The four channels of a pixel are the four lanes of one SSE2 register, which every build
// has (x86-64, and the 32-bit build's Pentium 4 baseline): each lane is rounded as a scalar
// float is, so the lanes give the bits that a channel-by-channel loop would.
#include "quarn/core/resample.h"

#include <algorithm>
#include <emmintrin.h>
#include <type_traits>

namespace quarn {
namespace {

// The pixel's four bytes, in memory order, as four floats.
__m128 Unpack(__m128i pixel) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(pixel, zero), zero));
}

// Each lane rounded half away from zero, as std::lround rounds: its integer part, plus one
// when what is left is a half or more, both steps exact for floats of this range. A sum
// cannot leave 0..255 by more than the rounding of its weights, and the saturating packs
// that make bytes of the lanes clamp it to 0..255 as the channel-by-channel loop did.
__m128i Rounded(__m128 channels) {
    const __m128i whole = _mm_cvttps_epi32(channels);
    const __m128 rest = _mm_sub_ps(channels, _mm_cvtepi32_ps(whole));
    const __m128 roundsUp = _mm_cmpge_ps(rest, _mm_set1_ps(0.5f));
    return _mm_sub_epi32(whole, _mm_castps_si128(roundsUp)); // a true lane is -1
}

// The sum of the taps' values weighed, in the taps' order: the first product alone, since
// 0 + x is x, then each further one added. `weights` holds each tap's weight four times
// over, `value(k)` the four floats of tap k. With the count a constant, FixedTaps, the loop
// unrolls and the weights stay in registers across the pixels of a row; else `taps` counts.
template <uint32_t FixedTaps, typename TapValue>
__m128 WeightedSum(const float* weights, uint32_t taps, TapValue value) {
    const uint32_t n = FixedTaps != 0 ? FixedTaps : taps;
    __m128 sum = _mm_mul_ps(value(0), _mm_loadu_ps(weights));
    for (uint32_t k = 1; k < n; ++k) {
        sum = _mm_add_ps(sum, _mm_mul_ps(value(k), _mm_loadu_ps(weights + 4 * k)));
    }
    return sum;
}

// Calls body with the count as a constant for the common counts (2 when growing, 2 or 3
// when shrinking by up to 2), so that their loops unroll, and as 0 for any other.
template <typename Body> void WithTapCount(uint32_t taps, Body body) {
    switch (taps) {
    case 1:
        return body(std::integral_constant<uint32_t, 1>{});
    case 2:
        return body(std::integral_constant<uint32_t, 2>{});
    case 3:
        return body(std::integral_constant<uint32_t, 3>{});
    case 4:
        return body(std::integral_constant<uint32_t, 4>{});
    default:
        return body(std::integral_constant<uint32_t, 0>{});
    }
}

// The row's pixels, four floats each: four pixels at a time, then one by one.
void UnpackRow(const uint32_t* pixels, uint32_t width, float* out) {
    const __m128i zero = _mm_setzero_si128();
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        const __m128i low = _mm_unpacklo_epi8(four, zero);
        const __m128i high = _mm_unpackhi_epi8(four, zero);
        float* const at = out + size_t{x} * 4;
        _mm_storeu_ps(at, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
        _mm_storeu_ps(at + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
        _mm_storeu_ps(at + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
        _mm_storeu_ps(at + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
    }
    for (; x < width; ++x) {
        _mm_storeu_ps(out + size_t{x} * 4,
                      Unpack(_mm_cvtsi32_si128(static_cast<int>(pixels[x]))));
    }
}

// One row scaled along its width: each target pixel the weighed sum of its `taps` taps,
// `offsets` giving each tap's first float in `unpacked`, `weights` its weight four times
// over. Every target pixel having as many taps, the loop has no inner branch and the
// processor works on several target pixels at once.
void ScaleRow(uint32_t taps, const float* unpacked, const uint32_t* offsets,
              const float* weights, uint32_t width, float* out) {
    WithTapCount(taps, [&](auto fixed) {
        for (uint32_t x = 0; x < width; ++x, offsets += taps, weights += 4 * taps) {
            const __m128 sum = WeightedSum<fixed()>(
                weights, taps, [&](uint32_t k) { return _mm_loadu_ps(unpacked + offsets[k]); });
            _mm_storeu_ps(out + size_t{x} * 4, sum);
        }
    });
}

} // namespace

Resampler::AxisTaps Resampler::Taps(uint32_t from, uint32_t to) {
    AxisTaps taps;
    taps.first.reserve(to);
    taps.count.reserve(to);
    const double scale = static_cast<double>(from) / to;
    for (uint32_t i = 0; i < to; ++i) {
        taps.first.push_back(static_cast<uint32_t>(taps.index.size()));
        if (scale >= 1.0) {
            const double begin = i * scale;
            const double end = begin + scale;
            for (auto s = static_cast<uint32_t>(begin); s < from && s < end; ++s) {
                const double cover = std::min(end, s + 1.0) - std::max(begin, double(s));
                taps.index.push_back(s);
                taps.weight.push_back(static_cast<float>(cover / scale));
            }
        } else {
            const double centre = std::max(0.0, (i + 0.5) * scale - 0.5);
            const auto left = static_cast<uint32_t>(centre);
            const auto right = std::min(left + 1, from - 1);
            const auto t = static_cast<float>(centre - left);
            taps.index.insert(taps.index.end(), {left, right});
            taps.weight.insert(taps.weight.end(), {1.0f - t, t});
        }
        taps.count.push_back(static_cast<uint32_t>(taps.index.size()) - taps.first.back());
    }
    return taps;
}

Resampler::Resampler(Size from, Size to, RowSink& target)
    : m_from(from), m_to(to), m_target(target), m_columns(Taps(from.width, to.width)),
      m_rows(Taps(from.height, to.height)), m_sourceRow(from.width),
      m_unpackedRow(size_t{from.width} * 4), m_targetsLeft(to.height) {
    uint32_t mostTaps = 1;
    for (uint32_t i = 0; i < to.height; ++i) {
        const uint32_t first = m_rows.first[i];
        const uint32_t count = m_rows.count[i];
        m_windowRows =
            std::max(m_windowRows, m_rows.index[first + count - 1] - m_rows.index[first] + 1);
        mostTaps = std::max(mostTaps, count);
    }
    m_window.resize(size_t{m_windowRows} * to.width * 4);
    m_tapRows.resize(mostTaps);
    m_tapWeights.resize(size_t{mostTaps} * 4);
    LayOutColumnTaps();
}

// Every target pixel of a row gets as many taps as the one with the most, the extra ones
// of weight zero on its last source pixel: its sum is unchanged, since adding +0 to a sum
// of products of non-negative values leaves its bits as they were.
void Resampler::LayOutColumnTaps() {
    for (uint32_t x = 0; x < m_to.width; ++x) {
        m_columnTaps = std::max(m_columnTaps, m_columns.count[x]);
    }
    m_columnOffsets.reserve(size_t{m_to.width} * m_columnTaps);
    m_columnWeights.reserve(size_t{m_to.width} * m_columnTaps * 4);
    for (uint32_t x = 0; x < m_to.width; ++x) {
        const uint32_t first = m_columns.first[x];
        const uint32_t count = m_columns.count[x];
        for (uint32_t k = 0; k < m_columnTaps; ++k) {
            const uint32_t tap = first + std::min(k, count - 1);
            const float weight = k < count ? m_columns.weight[tap] : 0.0f;
            m_columnOffsets.push_back(m_columns.index[tap] * 4);
            m_columnWeights.insert(m_columnWeights.end(), {weight, weight, weight, weight});
        }
    }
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
    // Each source pixel weighs in one or more target pixels: unpacked once.
    float* const unpacked = m_unpackedRow.data();
    UnpackRow(m_sourceRow.data(), m_from.width, unpacked);
    ScaleRow(m_columnTaps, unpacked, m_columnOffsets.data(), m_columnWeights.data(), m_to.width,
             WindowRow(y));
    // A target row is complete with the last of its source rows to come: its lowest
    // when they come upwards, else its highest.
    while (m_targetsLeft > 0) {
        const uint32_t first = m_rows.first[m_nextTarget];
        const uint32_t last = m_rows.index[first + m_rows.count[m_nextTarget] - 1];
        if (m_upwards ? m_rows.index[first] < y : last > y) {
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
    const uint32_t first = m_rows.first[y];
    const uint32_t taps = m_rows.count[y];
    for (uint32_t k = 0; k < taps; ++k) {
        m_tapRows[k] = WindowRow(m_rows.index[first + k]);
        std::fill_n(m_tapWeights.begin() + 4 * k, 4, m_rows.weight[first + k]);
    }
    const float* const* const rows = m_tapRows.data();
    const float* const weights = m_tapWeights.data();
    uint32_t* const out = m_target.BeginRow(y);
    WithTapCount(taps, [&](auto fixed) {
        // The four channels of target pixel x, rounded into four lanes of 32 bits.
        const auto pixel = [&](uint32_t x) {
            return Rounded(WeightedSum<fixed()>(weights, taps, [&](uint32_t k) {
                return _mm_loadu_ps(rows[k] + size_t{x} * 4);
            }));
        };
        uint32_t x = 0;
        for (; x + 4 <= m_to.width; x += 4) {
            const __m128i low = _mm_packs_epi32(pixel(x), pixel(x + 1));
            const __m128i high = _mm_packs_epi32(pixel(x + 2), pixel(x + 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
        }
        for (; x < m_to.width; ++x) {
            const __m128i lanes = _mm_packs_epi32(pixel(x), pixel(x));
            out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
        }
    });
    m_target.EndRow(y);
}

void Resampler::MakeOpaque() {
    m_target.MakeOpaque();
}

} // namespace quarn
