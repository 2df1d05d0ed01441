// Inside the Linux layer: what the model of module loading and the Direct3D 8 model know
// of each other. d3d8.dll's one export is the model's Direct3DCreate8, and the objects it
// makes run code of that module, so they must not outlive its last load.
#pragma once

#include <windows.h>

namespace layer {

// The address GetProcAddress gives for d3d8.dll's Direct3DCreate8.
FARPROC Direct3DCreate8Export();
// True while d3d8.dll is loaded.
bool D3d8Loaded();
// Reports, as d3d8.dll is unloaded, each of its objects that is still alive.
void CheckNothingLeftOfD3d8();

} // namespace layer
