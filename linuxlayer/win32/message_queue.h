// What the Linux layer's windows ask of the message queue and tell it: a message posted
// from inside the model, as input and the default window procedure post them, what another
// thread sends, and which windows live, whose messages the queue delivers.
#pragma once

#include <functional>
#include <string>
#include <windows.h>

namespace layer {

void Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// A message of the keyboard's, which PeekMessageA takes after the posted ones and WM_QUIT.
void PostInput(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// What another thread sends to the window, done in the next PeekMessageA if the window
// still lives then.
void DeliverFromOtherThread(HWND addressee, std::function<void()> delivery);
// A window is made, and its messages go to the procedure from now on; it is destroyed, and
// the messages posted to it and not yet retrieved go with it. What the queue knows of no
// window made is no window.
void WindowMade(HWND hWnd, WNDPROC procedure);
void WindowGone(HWND hWnd);
bool IsWindowOfThread(HWND hWnd);
// "(hwnd:1, WM_CLOSE, 0x0, 0x0)": a message's arguments as the trace lines give them.
std::string Arguments(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace layer
