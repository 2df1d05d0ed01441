// The application shell's process-wide state: the flags that steer the message loop and
// the handles that the frame driver hands to the engine when it creates the device.
#pragma once

#include "platform/win32_api.h"

// Keeps the message loop turning. Starts true; WM_DESTROY clears it for good.
extern bool bRunning;
// The application is the active one; follows every WM_ACTIVATEAPP.
extern bool bActive;
// The device and the scene are up, so a frame may be drawn.
extern bool bReady;

extern HWND hMainWnd;
extern HINSTANCE hAppInstance;

// The window procedure of the main window's class.
LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
