// Bridges the engine's own format and flag values to Direct3D 8's types, and proves
// at compile time that the values the pure decisions use are the platform's.
#pragma once

#include "platform/d3d8_api.h"
#include "quarn/core/device_choice.h"
#include "quarn/core/formats.h"

#include <cstdint>

namespace quarn {

// Lets the engine's values cross to Direct3D and back by plain casts, with no table between them.
// That is sound only while both sides use the same numbers, so each pair listed is compared at
// compile time, and a mismatch stops the build with the platform's name as its message. A value
// added to the engine's enums needs its own line here to be covered.
#define QUARN_SAME_VALUE(ours, theirs)                                                         \
    static_assert(static_cast<uint32_t>(ours) == static_cast<uint32_t>(theirs), #theirs)
QUARN_SAME_VALUE(Format::Unknown, D3DFMT_UNKNOWN);
QUARN_SAME_VALUE(Format::R8G8B8, D3DFMT_R8G8B8);
QUARN_SAME_VALUE(Format::A8R8G8B8, D3DFMT_A8R8G8B8);
QUARN_SAME_VALUE(Format::X8R8G8B8, D3DFMT_X8R8G8B8);
QUARN_SAME_VALUE(Format::R5G6B5, D3DFMT_R5G6B5);
QUARN_SAME_VALUE(Format::X1R5G5B5, D3DFMT_X1R5G5B5);
QUARN_SAME_VALUE(Format::A1R5G5B5, D3DFMT_A1R5G5B5);
QUARN_SAME_VALUE(Format::D32, D3DFMT_D32);
QUARN_SAME_VALUE(Format::D15S1, D3DFMT_D15S1);
QUARN_SAME_VALUE(Format::D24S8, D3DFMT_D24S8);
QUARN_SAME_VALUE(Format::D24X8, D3DFMT_D24X8);
QUARN_SAME_VALUE(Format::D24X4S4, D3DFMT_D24X4S4);
QUARN_SAME_VALUE(Format::D16, D3DFMT_D16);
// These flags and intervals are plain numbers that go to Direct3D as they are, so nothing but
// these checks ties them to its constants.
QUARN_SAME_VALUE(SoftwareVertexProcessing, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
QUARN_SAME_VALUE(HardwareVertexProcessing, D3DCREATE_HARDWARE_VERTEXPROCESSING);
QUARN_SAME_VALUE(MixedVertexProcessing, D3DCREATE_MIXED_VERTEXPROCESSING);
QUARN_SAME_VALUE(PresentIntervalDefault, D3DPRESENT_INTERVAL_DEFAULT);
QUARN_SAME_VALUE(PresentIntervalOne, D3DPRESENT_INTERVAL_ONE);
QUARN_SAME_VALUE(PresentIntervalImmediate, D3DPRESENT_INTERVAL_IMMEDIATE);
QUARN_SAME_VALUE(SwapEffect::Discard, D3DSWAPEFFECT_DISCARD);
QUARN_SAME_VALUE(SwapEffect::CopyVsync, D3DSWAPEFFECT_COPY_VSYNC);
#undef QUARN_SAME_VALUE

inline D3DFORMAT ToD3dFormat(Format format) {
    return static_cast<D3DFORMAT>(format);
}
// A format that the enum does not name keeps its number, because Format has a fixed 32-bit
// underlying type; it simply equals none of the named ones.
inline Format FromD3dFormat(D3DFORMAT format) {
    return static_cast<Format>(format);
}

} // namespace quarn
