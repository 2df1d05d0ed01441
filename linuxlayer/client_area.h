// The client areas of the Linux layer's windows, which GetClientRect reports. A window's
// client area is the size it was created with: the program's popup has no frame.
#pragma once

#include <windows.h>

namespace layer {

void SetClientArea(HWND hWnd, LONG width, LONG height);
// The client area of a live window, as GetClientRect gives it but without a trace line.
bool ClientAreaOf(HWND hWnd, LONG& width, LONG& height);

} // namespace layer
