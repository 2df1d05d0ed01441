// Separable resampling: box filter down, linear filter up, per channel in floats.
#include "quarn/core/resample.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarn {
namespace {

struct Tap {
    uint32_t index;
    float weight;
};

using Texel = std::array<float, 4>; // A, R, G, B

// For every target index along one axis, the source indices and weights that make it.
std::vector<std::vector<Tap>> AxisTaps(uint32_t from, uint32_t to) {
    std::vector<std::vector<Tap>> taps(to);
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

std::vector<uint32_t> ResamplePixels(std::span<const uint32_t> pixels, Size from, Size to) {
    if (from == to) {
        return {pixels.begin(), pixels.end()};
    }
    const auto columns = AxisTaps(from.width, to.width);
    const auto rows = AxisTaps(from.height, to.height);

    std::vector<Texel> wide(size_t{to.width} * from.height, Texel{});
    for (uint32_t y = 0; y < from.height; ++y) {
        for (uint32_t x = 0; x < to.width; ++x) {
            for (const Tap& tap : columns[x]) {
                Accumulate(wide[size_t{y} * to.width + x],
                           Unpack(pixels[size_t{y} * from.width + tap.index]), tap.weight);
            }
        }
    }
    std::vector<uint32_t> result(size_t{to.width} * to.height);
    for (uint32_t y = 0; y < to.height; ++y) {
        for (uint32_t x = 0; x < to.width; ++x) {
            Texel sum{};
            for (const Tap& tap : rows[y]) {
                Accumulate(sum, wide[size_t{tap.index} * to.width + x], tap.weight);
            }
            result[size_t{y} * to.width + x] = Pack(sum);
        }
    }
    return result;
}

} // namespace quarn
