// What the Linux layer's windows ask of the message queue: a message posted from inside
// the model, as input and the default window procedure post them.
#pragma once

#include <string>
#include <windows.h>

namespace layer {

void Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window is destroyed: the messages posted to it and not yet retrieved go.
void DropMessagesOf(HWND hWnd);
// "(hwnd:1, WM_CLOSE, 0x0, 0x0)": a message's arguments as the trace lines give them.
std::string Arguments(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace layer
