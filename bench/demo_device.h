// The demo's device for the benchmark programs under Wine: a topmost window over the
// screen and, in it, the engine manager's device as the demo asks for it (full screen,
// 800x600 in 16-bit colour).
#pragma once

#include "platform/quarn.h"
#include "platform/win32_api.h"

// The window, with the manager's device made in it, or null when either could not be made.
HWND OpenDemoDevice(qD3DManager& manager, const char* className);
