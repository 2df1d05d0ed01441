// The probe's answers, its windows and their procedure, and the moments the system
// decides: waited for under Windows, brought about over the model.
#include "tests/linuxlayer/win32/contract/probe.h"

#include <cstdio>
#include <map>

#if !defined(_WIN32)
#include "linuxlayer/control/clock_control.h"
#endif

namespace {

std::vector<std::string>& ReceivedMessages() {
    static std::vector<std::string> received;
    return received;
}

std::vector<std::string>& RetrievedMessages() {
    static std::vector<std::string> retrieved;
    return retrieved;
}

// Under Windows, how long a pump waits for what the system delivers in its own time; the
// model delivers at once.
#if defined(_WIN32)
constexpr DWORD LateMessagesWait = 400;
#else
constexpr DWORD LateMessagesWait = 0;
#endif

std::map<HWND, int>& WindowNumbers() {
    static std::map<HWND, int> numbers;
    return numbers;
}

// The messages that the program's procedure handles or that its close path passes on:
// the rest (WM_NCACTIVATE, WM_WINDOWPOSCHANGED...) differ between runtimes and the
// program never sees the difference.
bool Recorded(UINT message) {
    switch (message) {
    case WM_DESTROY:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_ACTIVATEAPP:
    case WM_SETCURSOR:
    case WM_NCDESTROY:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case WM_SYSCOMMAND:
        return true;
    }
    return message >= WM_USER && message < WM_USER + 0x100;
}

} // namespace

std::string LastErrorText() {
    return "last error " + std::to_string(GetLastError());
}

void Fresh() {
    SetLastError(0);
}

std::string Hex(uintptr_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

std::string MessageText(UINT message) {
    switch (message) {
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_PAINT:
        return "WM_PAINT";
    case WM_CLOSE:
        return "WM_CLOSE";
    case WM_QUIT:
        return "WM_QUIT";
    case WM_ACTIVATEAPP:
        return "WM_ACTIVATEAPP";
    case WM_SETCURSOR:
        return "WM_SETCURSOR";
    case WM_NCDESTROY:
        return "WM_NCDESTROY";
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_SYSCHAR:
        return "WM_SYSCHAR";
    case WM_SYSCOMMAND:
        return "WM_SYSCOMMAND";
    }
    if (message >= WM_USER) {
        return "WM_USER+" + std::to_string(message - WM_USER);
    }
    return Hex(message);
}

// True while ProgramWindow creates a window, whose first messages come before its handle.
bool& Creating() {
    static bool creating = false;
    return creating;
}

std::string WindowName(HWND hWnd) {
    if (hWnd == nullptr) {
        return "null";
    }
    if (Creating() && WindowNumbers().count(hWnd) == 0) {
        const int number = static_cast<int>(WindowNumbers().size()) + 1;
        WindowNumbers()[hWnd] = number;
    }
    const auto number = WindowNumbers().find(hWnd);
    return number != WindowNumbers().end() ? "window " + std::to_string(number->second)
                                           : "another window";
}

LRESULT CALLBACK ProbeWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Recorded(message)) {
        std::string text = WindowName(hWnd) + " " + MessageText(message);
        if (message == WM_ACTIVATEAPP || message == WM_SYSCOMMAND || message == WM_KEYDOWN ||
            message == WM_SYSKEYDOWN) {
            text.append(" ").append(Hex(wParam));
        }
        ReceivedMessages().push_back(text);
    }
    // As the program's procedure: WM_DESTROY and WM_ACTIVATEAPP are its own, the rest goes
    // on to the default procedure.
    if (message == WM_DESTROY || message == WM_ACTIVATEAPP) {
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND ProgramWindow(bool visible) {
    const DWORD style = WS_POPUP | (visible ? WS_VISIBLE : 0);
    Creating() = true;
    const HWND hWnd = CreateWindowExA(
        WS_EX_TOPMOST, ProbeClass, "Win32 probe", style, 0, 0, GetSystemMetrics(SM_CXSCREEN),
        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    WindowName(hWnd);
    Creating() = false;
    return hWnd;
}

std::string AreaText(HWND hWnd) {
    RECT outer{};
    RECT client{};
    Fresh();
    const BOOL window = GetWindowRect(hWnd, &outer);
    const std::string windowError = LastErrorText();
    Fresh();
    const BOOL inside = GetClientRect(hWnd, &client);
    std::string text = window ? "window " + std::to_string(outer.left) + "," +
                                    std::to_string(outer.top) + " " +
                                    std::to_string(outer.right - outer.left) + "x" +
                                    std::to_string(outer.bottom - outer.top)
                              : "GetWindowRect 0, " + windowError;
    text += inside ? "; client " + std::to_string(client.right) + "x" +
                         std::to_string(client.bottom)
                   : "; GetClientRect 0, " + LastErrorText();
    return text;
}

std::string Received() {
    std::string text;
    for (const std::string& message : ReceivedMessages()) {
        text += (text.empty() ? "" : ", ") + message;
    }
    ReceivedMessages().clear();
    return text.empty() ? "none" : text;
}

std::string PeekText(BOOL found, const MSG& msg) {
    if (!found) {
        return "0";
    }
    return WindowName(msg.hwnd) + " " + MessageText(msg.message) + " " + Hex(msg.wParam) + " " +
           Hex(static_cast<uintptr_t>(msg.lParam));
}

void DispatchWaiting() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (Recorded(msg.message) || msg.message == WM_QUIT) {
            RetrievedMessages().push_back(PeekText(TRUE, msg));
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string Pump() {
    DispatchWaiting();
    // Under Windows, what the system sends or posts on its own arrives in its own time.
    for (DWORD waited = 0; waited < LateMessagesWait; waited += 10) {
        Elapse(10);
        DispatchWaiting();
    }
    std::string retrieved;
    for (const std::string& message : RetrievedMessages()) {
        retrieved += (retrieved.empty() ? "" : ", ") + message;
    }
    RetrievedMessages().clear();
    return "posted: " + (retrieved.empty() ? std::string("none") : retrieved) +
           "; received: " + Received();
}

#if !defined(_WIN32)

bool OtherApplicationTakesFocus(HWND, bool) {
    layer::SetApplicationActive(false);
    return true;
}

// A window that went cannot take the focus.
void OtherApplicationGivesFocusBack(HWND hWnd) {
    if (layer::IsLiveWindow(hWnd)) {
        layer::SetApplicationActive(true);
    }
}

void OtherApplicationEnds() {}

void Elapse(DWORD milliseconds) {
    layer::SetClock(layer::ClockReading() + milliseconds);
}

#endif
