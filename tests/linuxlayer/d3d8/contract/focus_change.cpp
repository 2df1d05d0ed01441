// Another application taking the focus from the probe and giving it back, as a user's
// Alt+Tab does. On Windows the other application is a thread of the probe's with a window
// of its own: the system sends WM_ACTIVATEAPP to every thread whose window loses or gains
// the activation, so a second thread is to the probe's windows what another program is.
// On the host the Win32 model's control makes the change. Either way the probe's thread
// then handles the messages that the change sent it, as a program's message loop does.
#include "tests/linuxlayer/d3d8/contract/probe.h"

#if !defined(_WIN32)
#include "linuxlayer/control/windows_control.h"
#endif

namespace {

// Long enough for a change of the focus and what the runtime does about it on an X
// screen, with or without a window manager.
constexpr DWORD SettleMilliseconds = 500;

#if defined(_WIN32)
constexpr const char* OtherClass = "D3d8ProbeOtherApplication";

HANDLE otherReady = nullptr;
HWND otherWindow = nullptr;

LRESULT CALLBACK OtherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The other application: a small window of its own, activated, until the probe ends.
DWORD WINAPI OtherApplication(void*) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OtherWindowProc;
    windowClass.lpszClassName = OtherClass;
    RegisterClassExA(&windowClass);
    otherWindow =
        CreateWindowExA(WS_EX_TOPMOST, OtherClass, "another application", WS_POPUP | WS_VISIBLE,
                        0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    SetEvent(otherReady);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    return 0;
}

HWND OtherWindow() {
    if (otherReady == nullptr) {
        otherReady = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        CreateThread(nullptr, 0, OtherApplication, nullptr, 0, nullptr);
        WaitForSingleObject(otherReady, INFINITE);
    }
    return otherWindow;
}
#endif

// The messages that came for the probe's thread in the meantime, handled.
void HandleMessages() {
#if defined(_WIN32)
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < SettleMilliseconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
#else
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
#endif
}

} // namespace

void FocusToAnotherApplication() {
#if defined(_WIN32)
    SetForegroundWindow(OtherWindow());
#else
    layer::SetApplicationActive(false);
#endif
    HandleMessages();
}

void FocusBack(HWND window) {
#if defined(_WIN32)
    SetForegroundWindow(window);
#else
    static_cast<void>(window);
    layer::SetApplicationActive(true);
#endif
    HandleMessages();
}
