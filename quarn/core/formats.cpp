// Spells each surface format that the engine chooses between by its Direct3D name, so
// that a log line says which format a step tried ("R5G6B5") rather than a number.
#include "quarn/core/formats.h"

namespace quarn {

// Maps a format to a string literal, so the caller has nothing to free and the text stays valid
// for the whole run.
const char* FormatName(Format format) {
    switch (format) {
    case Format::R8G8B8:
        return "R8G8B8";
    case Format::A8R8G8B8:
        return "A8R8G8B8";
    case Format::X8R8G8B8:
        return "X8R8G8B8";
    case Format::R5G6B5:
        return "R5G6B5";
    case Format::X1R5G5B5:
        return "X1R5G5B5";
    case Format::A1R5G5B5:
        return "A1R5G5B5";
    case Format::D32:
        return "D32";
    case Format::D15S1:
        return "D15S1";
    case Format::D24S8:
        return "D24S8";
    case Format::D24X8:
        return "D24X8";
    case Format::D24X4S4:
        return "D24X4S4";
    case Format::D16:
        return "D16";
    case Format::Unknown:
        // Leaves the switch for the shared return below, which also catches values without a case,
        // so the result is never null.
        break;
    }
    return "unknown";
}

} // namespace quarn
