// The styles of the Linux layer's windows, which CreateWindowExA gives them and
// SetWindowPos changes by taking a window out of the topmost ones, and GetWindowLongA reads;
// and the order in which the windows lie from the top, which that changes too.
#pragma once

#include <vector>
#include <windows.h>

namespace layer {

// The window is made with these styles, or destroyed, and its styles go with it.
void SetWindowStyles(HWND hWnd, DWORD style, DWORD exStyle);
void ForgetWindowStyles(HWND hWnd);
// The windows given in the order the system keeps them from the top: the topmost ones
// above the others, and in each band the window put on top of it last (made or placed)
// first.
std::vector<HWND> FromTheTop(std::vector<HWND> handles);

} // namespace layer
