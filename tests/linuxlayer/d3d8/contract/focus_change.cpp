// Another application taking the focus from the probe and giving it back, as a user's
// Alt+Tab does, or active as the probe makes its window and opening a window in front of
// it, as a terminal or a launcher that started the program may. On Windows the other
// application is a thread of the probe's with a window of its own: the system sends
// WM_ACTIVATEAPP to every thread whose window loses or gains the activation, so a second
// thread is to the probe's windows what another program is; or it is another process, a
// second copy of the probe. On the host the Win32 model's control makes the change. Either
// way the probe's thread then handles the messages that the change sent it, as a
// program's message loop does.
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

// Asked of the other thread's window: a window in front of the probe's, then its end.
constexpr UINT OpenFrontWindow = WM_APP;
constexpr UINT CloseFrontWindow = WM_APP + 1;

// A new window over the whole screen, above the probe's: as a new window it takes the focus
// from the probe's, under a window manager too, which gives the focus to a new window and
// may give it back from one that merely asks for it.
HWND FrontWindow(const char* windowClass) {
    return CreateWindowExA(WS_EX_TOPMOST, windowClass, "in front", WS_POPUP | WS_VISIBLE, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                           nullptr, nullptr, nullptr, nullptr);
}

LRESULT CALLBACK OtherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static HWND front = nullptr;
    if (message == OpenFrontWindow) {
        front = FrontWindow(OtherClass);
        return 0;
    }
    if (message == CloseFrontWindow) {
        DestroyWindow(front);
        front = nullptr;
        return 0;
    }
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

#if defined(_WIN32)
constexpr const char* OtherProcessClass = "D3d8ProbeOtherProcess";
constexpr const char* FocusTakenEvent = "D3d8ProbeFocusTaken";
constexpr const char* TakeAgainEvent = "D3d8ProbeOtherTakeAgain";
constexpr const char* TakenAgainEvent = "D3d8ProbeOtherTakenAgain";
constexpr const char* EndEvent = "D3d8ProbeOtherEnd";
constexpr DWORD OtherProcessTimeout = 20000;

PROCESS_INFORMATION otherProcess{};
HANDLE focusTaken = nullptr;
HANDLE takeAgain = nullptr;
HANDLE takenAgain = nullptr;
HANDLE otherEnd = nullptr;

// The other process's wait: its window's messages go to the default procedure meanwhile.
bool WaitServing(HANDLE event) {
    for (DWORD waited = 0; waited < OtherProcessTimeout; waited += 10) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        if (WaitForSingleObject(event, 10) == WAIT_OBJECT_0) {
            return true;
        }
    }
    return false;
}

bool StartOtherProcess() {
    focusTaken = CreateEventA(nullptr, TRUE, FALSE, FocusTakenEvent);
    takeAgain = CreateEventA(nullptr, TRUE, FALSE, TakeAgainEvent);
    takenAgain = CreateEventA(nullptr, TRUE, FALSE, TakenAgainEvent);
    otherEnd = CreateEventA(nullptr, TRUE, FALSE, EndEvent);
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string command = "\"";
    command.append(path).append("\" --other-application");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &otherProcess) &&
           WaitForSingleObject(focusTaken, OtherProcessTimeout) == WAIT_OBJECT_0;
}
#endif

} // namespace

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

#if defined(_WIN32)
namespace {

// The quiet after the last WM_ACTIVATEAPP that shows the focus settled, and how long the
// focus may take to settle on a loaded machine.
constexpr DWORD QuietMilliseconds = 500;
constexpr DWORD SettleDeadlineMilliseconds = 10000;

DWORD lastActivationHeard = 0;

} // namespace
#endif

void NoteActivationHeard() {
#if defined(_WIN32)
    lastActivationHeard = GetTickCount();
#endif
}

std::string ActivationOnceSettled() {
    HandleMessages();
#if defined(_WIN32)
    const DWORD start = GetTickCount();
    while (GetTickCount() - lastActivationHeard < QuietMilliseconds &&
           GetTickCount() - start < SettleDeadlineMilliseconds) {
        HandleMessages();
    }
#endif
    return LastHeardActive() ? "active" : "inactive";
}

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

// The other process takes the focus as it starts.
bool AnotherApplicationInFront(bool otherProcess) {
#if defined(_WIN32)
    if (otherProcess && !StartOtherProcess()) {
        return false;
    }
    if (!otherProcess) {
        SetForegroundWindow(OtherWindow());
    }
#else
    static_cast<void>(otherProcess);
    layer::SetApplicationActive(false);
#endif
    HandleMessages();
    return true;
}

void OtherApplicationTakesFocus(bool otherProcess) {
#if defined(_WIN32)
    if (otherProcess) {
        SetEvent(takeAgain);
        // The probe's window hears of it meanwhile, as a program's loop would.
        for (DWORD waited = 0; waited < OtherProcessTimeout; waited += 10) {
            if (WaitForSingleObject(takenAgain, 10) == WAIT_OBJECT_0) {
                break;
            }
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&message);
            }
        }
    } else {
        // Delivered while the probe waits, as the other thread's window goes in front.
        SendMessageA(OtherWindow(), OpenFrontWindow, 0, 0);
    }
#else
    static_cast<void>(otherProcess);
    layer::SetApplicationActive(false);
#endif
    HandleMessages();
}

void OtherApplicationEnds() {
#if defined(_WIN32)
    if (otherProcess.hProcess != nullptr) {
        SetEvent(otherEnd);
        WaitForSingleObject(otherProcess.hProcess, OtherProcessTimeout);
        for (HANDLE handle : {otherProcess.hProcess, otherProcess.hThread, focusTaken,
                              takeAgain, takenAgain, otherEnd}) {
            CloseHandle(handle);
        }
        otherProcess = PROCESS_INFORMATION{};
    } else {
        SendMessageA(OtherWindow(), CloseFrontWindow, 0, 0);
    }
#endif
    HandleMessages();
}

#if defined(_WIN32)
int OtherApplicationProcess() {
    const HANDLE taken = OpenEventA(EVENT_MODIFY_STATE, FALSE, FocusTakenEvent);
    const HANDLE again = OpenEventA(SYNCHRONIZE, FALSE, TakeAgainEvent);
    const HANDLE takenAgainHere = OpenEventA(EVENT_MODIFY_STATE, FALSE, TakenAgainEvent);
    const HANDLE end = OpenEventA(SYNCHRONIZE, FALSE, EndEvent);
    if (taken == nullptr || again == nullptr || takenAgainHere == nullptr || end == nullptr) {
        return 1;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OtherWindowProc;
    windowClass.lpszClassName = OtherProcessClass;
    RegisterClassExA(&windowClass);
    const HWND window =
        CreateWindowExA(0, OtherProcessClass, "another process", WS_POPUP | WS_VISIBLE, 0, 0,
                        64, 64, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(window);
    HandleMessages();
    SetEvent(taken);
    HWND front = nullptr;
    if (WaitServing(again)) {
        front = FrontWindow(OtherProcessClass);
        HandleMessages();
        SetEvent(takenAgainHere);
    }
    WaitServing(end);
    DestroyWindow(front);
    DestroyWindow(window);
    return 0;
}
#endif
