// The texture size that a device can hold for an image: what its texture
// capabilities demand (power-of-two sides, square, a maximum size and aspect ratio).
#pragma once

#include "quarn/core/size.h"

#include <cstdint>

namespace quarn {

// The parts of D3DCAPS8 that limit a texture's size.
struct TextureCaps {
    bool powerOfTwo = false;     // D3DPTEXTURECAPS_POW2
    bool squareOnly = false;     // D3DPTEXTURECAPS_SQUAREONLY
    uint32_t maxWidth = 0;       // 0: no limit
    uint32_t maxHeight = 0;      // 0: no limit
    uint32_t maxAspectRatio = 0; // 0: no limit
};

// The nearest size the caps allow: sides rounded up to powers of two, squared to the
// longer side, then cut to the maximum size and aspect ratio. The image is resampled
// to it, so an odd-sized image still loads on a strict device.
Size FitTextureSize(Size image, const TextureCaps& caps);

} // namespace quarn
