// Under Windows, the other application of the activation cases: a second copy of the probe,
// whose window takes the focus, gives it back to the probe's window when told, and goes
// when told. Named events pass the word between the two; the probe keeps dispatching its
// messages while it waits, as a program's loop would.
#include "tests/linuxlayer/win32/contract/probe.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* FocusTaken = "Win32ProbeFocusTaken";
constexpr const char* GiveBack = "Win32ProbeGiveBack";
constexpr const char* GivenBack = "Win32ProbeGivenBack";
constexpr const char* End = "Win32ProbeEnd";
constexpr DWORD OtherSideTimeout = 20000;

struct OtherSide {
    PROCESS_INFORMATION process{};
    HANDLE taken = nullptr;
    HANDLE giveBack = nullptr;
    HANDLE givenBack = nullptr;
    HANDLE end = nullptr;
};

OtherSide& Other() {
    static OtherSide other;
    return other;
}

HANDLE Event(const char* name) {
    return CreateEventA(nullptr, TRUE, FALSE, name);
}

// Waits for the event, dispatching the probe's messages meanwhile.
bool WaitDispatching(HANDLE event) {
    for (DWORD waited = 0; waited < OtherSideTimeout; waited += 10) {
        if (WaitForSingleObject(event, 10) == WAIT_OBJECT_0) {
            return true;
        }
        DispatchWaiting();
    }
    return false;
}

// The other side's own wait, for the event or the time: its window's messages go to the
// default procedure meanwhile.
bool WaitServing(HANDLE event, DWORD timeout = OtherSideTimeout) {
    for (DWORD waited = 0; waited < timeout; waited += 10) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        if (WaitForSingleObject(event, 10) == WAIT_OBJECT_0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool OtherApplicationTakesFocus(HWND hWnd) {
    OtherSide& other = Other();
    other.taken = Event(FocusTaken);
    other.giveBack = Event(GiveBack);
    other.givenBack = Event(GivenBack);
    other.end = Event(End);
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Appended, not "\"" + ...: GCC 12 at -O3 takes a one-character literal followed by a
    // string for an overlapping copy (-Wrestrict).
    std::string command = "\"";
    command.append(path).append("\" --other-application ");
    command += std::to_string(reinterpret_cast<uintptr_t>(hWnd));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &other.process)) {
        return false;
    }
    return WaitDispatching(other.taken);
}

void OtherApplicationGivesFocusBack() {
    SetEvent(Other().giveBack);
    WaitDispatching(Other().givenBack);
}

void OtherApplicationEnds() {
    OtherSide& other = Other();
    SetEvent(other.end);
    WaitDispatching(other.process.hProcess);
    for (HANDLE handle : {other.process.hProcess, other.process.hThread, other.taken,
                          other.giveBack, other.givenBack, other.end}) {
        CloseHandle(handle);
    }
    other = OtherSide{};
}

void Elapse(DWORD milliseconds) {
    Sleep(milliseconds);
}

int OtherApplication(const char* probeWindow) {
    const HANDLE taken = OpenEventA(EVENT_MODIFY_STATE, FALSE, FocusTaken);
    const HANDLE giveBack = OpenEventA(SYNCHRONIZE, FALSE, GiveBack);
    const HANDLE givenBack = OpenEventA(EVENT_MODIFY_STATE, FALSE, GivenBack);
    const HANDLE end = OpenEventA(SYNCHRONIZE, FALSE, End);
    const HWND window = reinterpret_cast<HWND>(std::strtoull(probeWindow, nullptr, 10));
    if (taken == nullptr || giveBack == nullptr || givenBack == nullptr || end == nullptr) {
        return 1;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "Win32ProbeOther";
    RegisterClassExA(&windowClass);
    const HWND hWnd =
        CreateWindowExA(0, "Win32ProbeOther", "other application", WS_POPUP | WS_VISIBLE, 0, 0,
                        200, 200, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(hWnd);
    WaitServing(end, 300);
    SetEvent(taken);
    WaitServing(giveBack);
    SetForegroundWindow(window);
    WaitServing(end, 300);
    SetEvent(givenBack);
    WaitServing(end);
    DestroyWindow(hWnd);
    return 0;
}
