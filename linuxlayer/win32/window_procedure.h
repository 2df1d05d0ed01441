// What the Linux layer's message queue asks of its windows: the procedure that a live
// window's messages go to.
#pragma once

#include <windows.h>

namespace layer {

// The window's procedure, or null when hWnd is no live window.
WNDPROC WindowProcedure(HWND hWnd);

} // namespace layer
