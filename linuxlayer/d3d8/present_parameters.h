// Inside the Linux layer: the rules by which the model's CreateDevice accepts or refuses a
// device configuration, what it does to the window on the way, and how the configuration
// reads in the trace.
#pragma once

#include <d3d8.h>
#include <string>

namespace layer {

// A refusal's result and reason; no reason, no refusal.
struct Refusal {
    HRESULT result = D3D_OK;
    std::string reason;
    bool Refused() const { return !reason.empty(); }
};

// CreateDevice checks in this order and answers with the first refusal: full screen, the
// mode comes before the rest, as Wine's CreateDevice shows with two faults at once.
// First, before it touches a window: the windows, and a swap chain of more back buffers
// or another swap effect than any device has.
Refusal WindowAndSwapRefusal(HWND focusWindow, const D3DPRESENT_PARAMETERS& parameters);
// Full screen, the runtime then gives the device window the back buffer's size at the
// screen's corner, and keeps it so even when the display cannot then be put in the mode.
void FitDeviceWindow(HWND focusWindow, const D3DPRESENT_PARAMETERS& parameters);
// Why the display cannot be put in the full-screen mode the parameters name.
Refusal ModeRefusal(const D3DPRESENT_PARAMETERS& parameters);
// Last, the vertex processing, and presentation parameters that name a format, interval,
// depth buffer or sampling that the adapter does not have or that does not fit the
// windowed flag.
Refusal ParameterRefusal(DWORD behaviorFlags, const D3DPRESENT_PARAMETERS& parameters);

// Fills in what CreateDevice takes for zero: a windowed back buffer of the device window's
// client size, one back buffer, and the focus window as the device window.
void ResolvePresentParameters(HWND focusWindow, D3DPRESENT_PARAMETERS& parameters);

// "{800x600 R5G6B5, 1 back buffer, DISCARD, hwnd:1, full screen at 0 Hz, interval
// 0x80000000, depth D16, flags 0x0}"
std::string DescribePresentParameters(const D3DPRESENT_PARAMETERS& parameters);

} // namespace layer
