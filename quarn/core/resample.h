// Scales an image of 0xAARRGGBB pixels to another size.
#pragma once

#include "quarn/core/device_choice.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quarn {

// The pixels, rows top to bottom, scaled from `from` to `to` one axis at a time:
// averaged over each target pixel's footprint when shrinking, interpolated linearly
// between pixel centres when growing. `pixels` holds from.width x from.height values.
std::vector<uint32_t> ResamplePixels(std::span<const uint32_t> pixels, Size from, Size to);

} // namespace quarn
