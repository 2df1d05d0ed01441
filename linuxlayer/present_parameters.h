// Inside the Linux layer: the rules by which the model's CreateDevice accepts or refuses a
// device configuration, and how the configuration reads in the trace.
#pragma once

#include <d3d8.h>
#include <string>

namespace layer {

// Why the platform would refuse to create a device with these arguments, or "" when it
// would not: the windows, the vertex processing, and presentation parameters that name a
// mode, format, interval, depth buffer or swap effect that the adapter does not have or
// that does not fit the windowed flag.
std::string DeviceRefusal(HWND focusWindow, DWORD behaviorFlags,
                          const D3DPRESENT_PARAMETERS& parameters);

// Fills in what CreateDevice takes for zero: a windowed back buffer of the device window's
// client size, and one back buffer.
void ResolvePresentParameters(HWND focusWindow, D3DPRESENT_PARAMETERS& parameters);

// "{800x600 R5G6B5, 1 back buffer, DISCARD, hwnd:1, full screen at 0 Hz, interval
// 0x80000000, depth D16, flags 0x0}"
std::string DescribePresentParameters(const D3DPRESENT_PARAMETERS& parameters);

} // namespace layer
