// Fits an image's size to a device's texture capabilities.
#include "quarn/core/texture_fit.h"

#include <algorithm>
#include <bit>

namespace quarn {
namespace {

// Fits a size by rounding sides up first and cutting them down last, so that the device's limits
// have the final word. The work is done in 64 bits, and sides stop at 2^31, the largest power of
// two that the 32-bit result can hold.
constexpr uint64_t LargestSide = uint64_t{1} << 31;

uint64_t Limit(uint64_t side, uint64_t limit, bool powerOfTwo) {
    if (limit == 0 || side <= limit) {
        return side;
    }
    // Rounding down keeps a cut side a power of two: a limit of 1000 gives 512.
    return powerOfTwo ? std::bit_floor(limit) : limit;
}

} // namespace

Size FitTextureSize(Size image, const TextureCaps& caps) {
    uint64_t width = std::clamp<uint64_t>(image.width, 1, LargestSide);
    uint64_t height = std::clamp<uint64_t>(image.height, 1, LargestSide);
    if (caps.powerOfTwo) {
        width = std::bit_ceil(width);
        height = std::bit_ceil(height);
    }
    if (caps.squareOnly) {
        width = height = std::max(width, height);
    }
    width = Limit(width, caps.maxWidth, caps.powerOfTwo);
    height = Limit(height, caps.maxHeight, caps.powerOfTwo);
    if (caps.squareOnly) {
        width = height = std::min(width, height);
    }
    if (caps.maxAspectRatio != 0) {
        // With a ratio of 8, 1024x64 becomes 512x64, since 64 * 8 = 512. The product cannot
        // overflow: it is at most 2^31 times a 32-bit number.
        width = Limit(width, height * caps.maxAspectRatio, caps.powerOfTwo);
        height = Limit(height, width * caps.maxAspectRatio, caps.powerOfTwo);
    }
    return {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
}

} // namespace quarn
