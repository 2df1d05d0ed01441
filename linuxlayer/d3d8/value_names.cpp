// Names of the Direct3D 8 model's calls and values.
#include "linuxlayer/d3d8/value_names.h"

#include "linuxlayer/control/trace.h"

namespace layer {

// The second X-macro argument of each entry becomes one table element, so names stand in the
// list's order. The D3dCall enumerators must count from 0 in that same order, or traces show
// another call's name; the index is not checked, so the value must be one of the list's.
const char* CallName(D3dCall call) {
#define LAYER_D3D_CALL_NAME(call, name) name,
    static constexpr const char* Names[] = {LAYER_D3D_CALLS(LAYER_D3D_CALL_NAME)};
#undef LAYER_D3D_CALL_NAME
    return Names[static_cast<int>(call)];
}

// No default label, so a compiler that checks switches over enums can point out an enumerator
// added without a name. A value without a case falls through to the number: 23 gives "R5G6B5", 28
// gives "format 28".
std::string FormatName(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_UNKNOWN:
        return "UNKNOWN";
    case D3DFMT_R8G8B8:
        return "R8G8B8";
    case D3DFMT_A8R8G8B8:
        return "A8R8G8B8";
    case D3DFMT_X8R8G8B8:
        return "X8R8G8B8";
    case D3DFMT_R5G6B5:
        return "R5G6B5";
    case D3DFMT_X1R5G5B5:
        return "X1R5G5B5";
    case D3DFMT_A1R5G5B5:
        return "A1R5G5B5";
    case D3DFMT_A4R4G4B4:
        return "A4R4G4B4";
    case D3DFMT_D32:
        return "D32";
    case D3DFMT_D15S1:
        return "D15S1";
    case D3DFMT_D24S8:
        return "D24S8";
    case D3DFMT_D24X8:
        return "D24X8";
    case D3DFMT_D24X4S4:
        return "D24X4S4";
    case D3DFMT_D16:
        return "D16";
    case D3DFMT_FORCE_DWORD:
        break;
    }
    return "format " + std::to_string(static_cast<uint32_t>(format));
}

std::string DeviceTypeName(D3DDEVTYPE type) {
    switch (type) {
    case D3DDEVTYPE_HAL:
        return "HAL";
    case D3DDEVTYPE_REF:
        return "REF";
    case D3DDEVTYPE_SW:
        return "SW";
    case D3DDEVTYPE_FORCE_DWORD:
        break;
    }
    return "device type " + std::to_string(static_cast<uint32_t>(type));
}

// Zero is a real pool, so a zeroed argument reads "DEFAULT" here, while a zero device type or swap
// effect prints as a number.
std::string PoolName(D3DPOOL pool) {
    switch (pool) {
    case D3DPOOL_DEFAULT:
        return "DEFAULT";
    case D3DPOOL_MANAGED:
        return "MANAGED";
    case D3DPOOL_SYSTEMMEM:
        return "SYSTEMMEM";
    case D3DPOOL_SCRATCH:
        return "SCRATCH";
    case D3DPOOL_FORCE_DWORD:
        break;
    }
    return "pool " + std::to_string(static_cast<uint32_t>(pool));
}

std::string ResourceTypeName(D3DRESOURCETYPE type) {
    switch (type) {
    case D3DRTYPE_SURFACE:
        return "SURFACE";
    case D3DRTYPE_VOLUME:
        return "VOLUME";
    case D3DRTYPE_TEXTURE:
        return "TEXTURE";
    case D3DRTYPE_FORCE_DWORD:
        break;
    }
    return "resource type " + std::to_string(static_cast<uint32_t>(type));
}

// The effects start at 1: presentation parameters left zeroed read "swap effect 0".
std::string SwapEffectName(D3DSWAPEFFECT effect) {
    switch (effect) {
    case D3DSWAPEFFECT_DISCARD:
        return "DISCARD";
    case D3DSWAPEFFECT_FLIP:
        return "FLIP";
    case D3DSWAPEFFECT_COPY:
        return "COPY";
    case D3DSWAPEFFECT_COPY_VSYNC:
        return "COPY_VSYNC";
    case D3DSWAPEFFECT_FORCE_DWORD:
        break;
    }
    return "swap effect " + std::to_string(static_cast<uint32_t>(effect));
}

// Failure codes have the top bit set and are negative as an HRESULT; the cast to 32 unsigned bits
// keeps them at eight hex digits, with no sign extension.
std::string Result(HRESULT hr) {
    return Hex(static_cast<uint32_t>(hr));
}

} // namespace layer
