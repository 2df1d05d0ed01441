// Control of the Linux layer's window classes and windows, for tests: the system the
// program starts in, the activation that another application takes and gives back, the
// input that reaches the active application's window, and what can be looked at
// afterwards. The model is single-threaded: the thread's windows, and the messages sent to
// them delivered nested the way Windows delivers them.
#pragma once

#include <windows.h>

// Messages the model generates besides those the program handles, with the platform's values.
#define WM_PAINT 0x000F
#define WM_NCDESTROY 0x0082
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define HTCLIENT 1
#define SC_CLOSE 0xF060
#define VK_F4 0x73

namespace layer {

// The system as the program finds it; set before WinMain runs.
struct Win32Settings {
    // RegisterClassExA returns 0 and CreateWindowExA null, as when the system refuses them.
    bool failClassRegistration = false;
    bool failWindowCreation = false;
    // The process owns the foreground, so its first visible window makes it the active
    // application: WM_ACTIVATEAPP is sent during CreateWindowExA.
    bool activateOnCreation = true;
    int screenWidth = 1024;
    int screenHeight = 768;
};
Win32Settings& Win32();

// Keyboard input: the key message is posted to the active application's window; an
// inactive application gets none. lParam holds the repeat count 1, for WM_SYSKEYDOWN the
// context bit 29 (Alt is down) and, when the key is held down, the previous-state bit 30.
void PressKey(UINT message, WPARAM virtualKey, bool held);
// Another application takes the foreground, or this one gets it back: WM_ACTIVATEAPP is
// sent to the thread's windows from outside, so it is delivered in the next PeekMessageA.
// Nothing is sent when the state does not change.
void SetApplicationActive(bool active);
// The mouse moves over the window: WM_SETCURSOR is sent (delivered in the next
// PeekMessageA) and WM_MOUSEMOVE posted.
void MoveMouse();
// A message sent to a window now, as a system call on this thread sends it.
LRESULT SendNow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window created first, or null.
HWND FirstWindow();
bool IsLiveWindow(HWND hWnd);
// What DefWindowProcA returns for a message to a live window: a value of that message's
// own, which no window procedure makes up, so that a test can see whose result a window
// procedure returned. (Windows gives 0 for many messages, which would hide the difference.)
LRESULT DefaultWindowResult(UINT message);

} // namespace layer
