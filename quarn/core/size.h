// A width and a height in pixels: of an image, a texture, a back buffer or a window's
// client area. Its own header, so that what measures images needs nothing of the device
// choice.
#pragma once

#include <cstdint>

namespace quarn {

struct Size {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const Size&) const = default;
};

} // namespace quarn
