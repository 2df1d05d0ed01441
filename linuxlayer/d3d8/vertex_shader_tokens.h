// Inside the Linux layer: which vertex shader functions the model's device takes, as
// Wine's d3d8 takes them: a vs.1.0 or vs.1.1 version token, then instructions of those
// versions and comments, up to the end token. Of the instructions it reads the demo's;
// another of vs.1.x is a model error.
#pragma once

#include <string>
#include <windows.h>

namespace layer {

// Why the device refuses the function, or "" when it takes it.
std::string VertexShaderRefusal(const DWORD* function);

} // namespace layer
