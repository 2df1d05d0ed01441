// What the Win32 probe's cases share: the answers, the windows they make and what each
// window's procedure received, and the moments that the system decides (another
// application taking the focus, time passing), which the probe waits for under Windows
// and brings about itself over the model. Each group of cases is a function.
#pragma once

#include "platform/win32_api.h"
#include "tests/support/probe_answers.h"

#include <string>
#include <vector>

#if !defined(_WIN32)
// What the model generates besides the program's names: WM_QUIT, the system keys and
// commands.
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/windows_control.h"
// The first message number of a program's own, which the probe posts.
#define WM_USER 0x0400
// Messages the model never sends, which the probe would record when the system sends them.
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_CONTEXTMENU 0x007B
#define WM_NCACTIVATE 0x0086
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#endif

// "last error 1400": the code the last call left, GetLastError having been set to 0
// before it (by Fresh()).
std::string LastErrorText();
// Sets the last error to 0, so that the next LastErrorText shows what the call set.
void Fresh();
std::string Hex(uintptr_t value);

// The probe's class, registered by the window cases; its procedure records the messages
// that the program's procedure handles, then answers as the program's does.
inline constexpr const char* ProbeClass = "Win32ProbeClass";
LRESULT CALLBACK ProbeWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// A window of the probe's class: the program's topmost popup over the whole screen,
// shown, or the same hidden. Named "window N" in the answers, N from 1.
HWND ProgramWindow(bool visible = true);
std::string WindowName(HWND hWnd);
// "window 0,0 800x600; client 800x600", or for a dead window the calls' 0 and last error.
std::string AreaText(HWND hWnd);
// The messages the windows' procedure received since the last call, in order, such as
// "window 1 WM_ACTIVATEAPP 1, window 1 WM_DESTROY", or "none".
std::string Received();
// "WM_CLOSE", or the number in hexadecimal.
std::string MessageText(UINT message);
// "window 1 WM_USER 0x1 0x2", or "0" when PeekMessageA found nothing.
std::string PeekText(BOOL found, const MSG& msg);

// What the queue still holds, oldest first, taken out without dispatching: "empty" or
// PeekText's texts.
std::string Drained();
// Retrieves and dispatches the messages waiting now, as the program's loop does, keeping
// them for the next Pump's answer.
void DispatchWaiting();
// Retrieves and dispatches every message that arrives now, as the program's loop would,
// waiting a moment under Windows for what the system delivers late; answers with the
// messages retrieved ("posted: ...") and those the procedure received.
std::string Pump();
// Another application's window takes the focus, and later gives it back to the window;
// the moments between are the probe's to ask about. Under Windows a second copy of the
// probe makes that window; over the model the model is told.
// Without dispatching, the probe waits for the other window without retrieving what the
// system sends meanwhile.
bool OtherApplicationTakesFocus(HWND hWnd, bool dispatching = true);
void OtherApplicationGivesFocusBack(HWND hWnd);
void OtherApplicationEnds();
// Time passes: Sleep under Windows, the model's clock moved over the model.
void Elapse(DWORD milliseconds);
// A key pressed (up false) or released on the keyboard: SendInput under Windows, the
// model's keyboard over the model.
struct KeyStroke {
    WORD virtualKey;
    bool up;
};
// The strokes made one after the other.
void StrokeKeys(const std::vector<KeyStroke>& strokes);
// The strokes made, and what arrives for them dispatched as the
// program's loop would, until the last stroke's message has been retrieved (under Windows
// within a deadline); answers as Pump does.
std::string Press(const std::vector<KeyStroke>& strokes);
// The messages of the activation that Wine sends beside WM_ACTIVATEAPP (WM_NCACTIVATE,
// WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED)
// that the windows' procedure received since the last call, or "none".
std::string ActivationMessages();

void ClassCases(Answers& answers);
// The program's window, created, updated and asked of DefWindowProcA, and a hidden window
// of the same class beside it; both returned live.
struct ProbeWindows {
    HWND hidden;
    HWND window;
};
ProbeWindows WindowCases(Answers& answers);
void QueueCases(Answers& answers, HWND window);
// On the program's window, active: the keys of a keyboard, with and without Alt, and held.
void KeyCases(Answers& answers);
// The focus goes away and comes back to the window given, which may be dead by then or
// hidden.
void ActivationCases(Answers& answers, HWND window, const std::string& name);
// The focus goes while a new window of the program's is about to close, which it does
// before the thread retrieves the deactivation.
void LateDeactivationCases(Answers& answers);
void ClosePathCases(Answers& answers, HWND window);
// A new window of the program's out of the topmost windows, the focus away and back, and
// the window closed.
void PlacementCases(Answers& answers);
void CursorCases(Answers& answers);
void ClockCases(Answers& answers);
void ModuleCases(Answers& answers);
void HandleCases(Answers& answers);
void PathCases(Answers& answers);
// From a deep current folder, the full path at and past MAX_PATH; then the edges of the
// paths' forms, of the queue's filter, of the system commands and of the class names, and
// the hidden window, still live, destroyed beside a visible one.
void DeepFolderCases(Answers& answers);
void EdgeCases(Answers& answers, HWND hidden);
// The answer of GetFullPathNameA for a name in the current directory, in terms of the full
// name's length ("the full name's length + 1"), which depends on where the probe runs.
std::string FullPathText(const std::string& name, DWORD bufferLength);
// The current directory made a folder below it whose full name is that long, and back:
// made and entered under Windows, set over the model.
bool EnterFolderOfLength(size_t length);
void LeaveFolder();
// Under Windows, the other application's side: its window, until the probe lets it go.
int OtherApplication(const char* probeWindow);
