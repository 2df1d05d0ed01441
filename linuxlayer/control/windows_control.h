// Control of the Linux layer's window classes and windows, for tests: the system the
// program starts in, the activation that another application takes and gives back, the
// input that reaches the active application's window, and what can be looked at
// afterwards. The model is single-threaded: the thread's windows, and the messages sent to
// them delivered nested the way Windows delivers them.
#pragma once

#include <vector>
#include <windows.h>

// Messages the model generates besides those the program handles, with the platform's values.
#define WM_PAINT 0x000F
#define WM_NCDESTROY 0x0082
#define WM_CONTEXTMENU 0x007B
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define HTCLIENT 1
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define VK_MENU 0x12
#define VK_APPS 0x5D
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79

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

// Keyboard input: the key message is posted to the focus window (FocusWindow); an
// inactive application gets none. lParam holds the repeat count 1, for WM_SYSKEYDOWN the
// context bit 29 (Alt is down) and, when the key is held down, the previous-state bit 30.
// The one message alone, which leaves the keyboard's state as it was.
void PressKey(UINT message, WPARAM virtualKey, bool held);
// A key of a 104-key keyboard pressed (up false) or released, as Wine's server makes its
// message: WM_SYSKEYDOWN and WM_SYSKEYUP while Alt is down without Ctrl, for F10, and for
// Alt's own release when no other key came between; the lParam's repeat count 1, bit 29
// while Alt is down, bit 30 when the key was down before, bit 31 for a release (the scan
// code 0). The message goes to the focus window (FocusWindow), behind the posted ones;
// the keys' state changes whether the application is active or not. Another key is a
// model error.
void StrokeKey(WPARAM virtualKey, bool up);
// The virtual keys of the keyboard modelled.
std::vector<WPARAM> KeyboardKeys();
// Another application takes the foreground, or this one gets it back (at its active
// window, or at its top window if that one went): WM_ACTIVATEAPP is sent to the thread's
// windows from outside, through the active window, so it is delivered in the next
// PeekMessageA, unless that window went meanwhile: then, as under Wine, the windows never
// hear of it. Nothing is sent when the state does not change.
void SetApplicationActive(bool active);
// The window manager closes the focused window (its own Alt+F4, a close button): Wine
// turns its request into WM_SYSCOMMAND SC_CLOSE, posted to the window.
void CloseFromWindowManager();
// The mouse moves over the window: WM_SETCURSOR is sent (delivered in the next
// PeekMessageA) and WM_MOUSEMOVE posted.
void MoveMouse();

// The window created first, or null.
HWND FirstWindow();
// The window the keyboard's input goes to: the active application's active window, or
// null.
HWND FocusWindow();
bool IsLiveWindow(HWND hWnd);
// What DefWindowProcA returns for a message to a live window: a value of that message's
// own, which no window procedure makes up, so that a test can see whose result a window
// procedure returned. (Windows gives 0 for many messages, which would hide the difference.)
LRESULT DefaultWindowResult(UINT message);

} // namespace layer
