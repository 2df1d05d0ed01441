// Inside the Linux layer: how the Direct3D 8 model's values appear in its traces and its
// errors.
#pragma once

#include "linuxlayer/control/d3d8_control.h"

#include <string>

namespace layer {

const char* CallName(D3dCall call);
// "R5G6B5", or the number of a format the model does not name.
std::string FormatName(D3DFORMAT format);
std::string DeviceTypeName(D3DDEVTYPE type);
std::string PoolName(D3DPOOL pool);
std::string ResourceTypeName(D3DRESOURCETYPE type);
std::string SwapEffectName(D3DSWAPEFFECT effect);
// An HRESULT as the device traces show it: "0x0", "0x8876086c".
std::string Result(HRESULT hr);

} // namespace layer
