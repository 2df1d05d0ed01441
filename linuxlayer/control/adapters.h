// Adapters of the machines the program meets, for the models to present: "default", the
// Direct3D model's own (d3d8_control.h), and what Wine's d3d8 presents on the two
// Xvfb screens of the end-to-end tests, "wine-800x600x16" and "wine-1024x768x24", as the
// Direct3D 8 contract (tests/linuxlayer/d3d8/contract) measured them. Each sets the
// Direct3D model's adapter and the Win32 model's screen.
#pragma once

#include <string>
#include <vector>

namespace layer {

const std::vector<std::string>& AdapterNames();
// False, changing nothing, for a name that is not one of AdapterNames().
bool UseAdapter(const std::string& name);

} // namespace layer
