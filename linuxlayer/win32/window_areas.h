// The places and sizes of the Linux layer's windows, which GetWindowRect and GetClientRect
// report and MoveWindow and a full-screen device change. A window is where it was created,
// at the size it was given; the program's popup has no frame, so its client area is the
// whole window. A window has an area from its creation to its destruction, which the model
// of windows reports here: what has no area is no window.
#pragma once

#include <windows.h>

namespace layer {

void SetWindowArea(HWND hWnd, LONG x, LONG y, LONG width, LONG height);
// The window minimised, as Wine minimises one: at -32000,-32000, 160x24 (the system's
// minimised size on Wine's desktop), with an empty client area.
void MinimiseWindowArea(HWND hWnd);
bool IsMinimisedArea(HWND hWnd);
// The window is destroyed, and its area with it.
void ForgetWindowArea(HWND hWnd);
bool IsMinimisedWindow(HWND hWnd);
// The client area of a live window, as GetClientRect gives it but without a trace line.
bool ClientAreaOf(HWND hWnd, LONG& width, LONG& height);

} // namespace layer
