// A visible popup window over the Linux layer's Win32 model, of a class whose procedure is
// the default one: what a test of a model needs to make a device on or to place.
#pragma once

#include <windows.h>

// A new window with those extended styles and that size at 0,0; null if the model refuses.
HWND ModelWindow(DWORD exStyle, int width, int height);
