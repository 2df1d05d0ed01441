// The Direct3D 8 surface formats the engine chooses between, with the platform's
// documented values, so that the choices can be made and tested without Direct3D.
#pragma once

#include <cstdint>

namespace quarn {

enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
};

// The short name of the format as it appears in the log ("R5G6B5"), or "unknown".
const char* FormatName(Format format);

} // namespace quarn
