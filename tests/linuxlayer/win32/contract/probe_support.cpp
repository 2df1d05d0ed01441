// The probe's answers, its windows and their procedure, and the moments the system
// decides: waited for under Windows, brought about over the model.
#include "tests/linuxlayer/win32/contract/probe.h"

#include <algorithm>
#include <cstdio>
#include <map>

#if !defined(_WIN32)
#include "linuxlayer/control/clock_control.h"
#include "linuxlayer/control/path_names_control.h"
#endif

namespace {

// The folders EnterFolderOfLength made, the outermost first, and where it started.
struct DeepFolder {
    std::string base;
    std::vector<std::string> made;
};

DeepFolder& Deep() {
    static DeepFolder deep;
    return deep;
}

// The folder below base whose full name is that long, in components of at most 100
// characters: the folders on its way, the outermost first, the last the folder itself.
std::vector<std::string> FoldersOfLength(const std::string& base, size_t length) {
    std::vector<std::string> folders;
    std::string path = base;
    while (path.size() < length) {
        const size_t room = length - path.size() - 1;
        // Never leave a single character for the next component, which needs two.
        const size_t part = room > 100 ? (room - 100 < 2 ? 90 : 100) : room;
        path.append("\\").append(part, 'd');
        folders.push_back(path);
    }
    return folders;
}

std::vector<std::string>& ReceivedMessages() {
    static std::vector<std::string> received;
    return received;
}

std::vector<std::string>& RetrievedMessages() {
    static std::vector<std::string> retrieved;
    return retrieved;
}

std::vector<std::string>& ActivationReceived() {
    static std::vector<std::string> received;
    return received;
}

// The key-ups retrieved, by their virtual keys, for Press to wait on.
std::vector<WPARAM>& KeysReleased() {
    static std::vector<WPARAM> released;
    return released;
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

// The messages that the program's procedure handles or that its close path and the keys
// pass on, and those the system menu would bring: the rest (WM_NCHITTEST, WM_GETICON...)
// differ between runtimes and the program never sees the difference.
bool Recorded(UINT message) {
    switch (message) {
    case WM_DESTROY:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_ACTIVATEAPP:
    case WM_SETCURSOR:
    case WM_NCDESTROY:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSCOMMAND:
    case WM_CONTEXTMENU:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_MENUCHAR:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
        return true;
    }
    return message >= WM_USER && message < WM_USER + 0x100;
}

// The activation's messages beside WM_ACTIVATEAPP, kept apart (ActivationMessages).
bool OfTheActivation(UINT message) {
    switch (message) {
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_NCACTIVATE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        return true;
    }
    return false;
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP || message == WM_CHAR || message == WM_SYSCHAR;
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
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_SYSKEYUP:
        return "WM_SYSKEYUP";
    case WM_CONTEXTMENU:
        return "WM_CONTEXTMENU";
    case WM_INITMENU:
        return "WM_INITMENU";
    case WM_INITMENUPOPUP:
        return "WM_INITMENUPOPUP";
    case WM_MENUSELECT:
        return "WM_MENUSELECT";
    case WM_MENUCHAR:
        return "WM_MENUCHAR";
    case WM_ENTERMENULOOP:
        return "WM_ENTERMENULOOP";
    case WM_EXITMENULOOP:
        return "WM_EXITMENULOOP";
    case WM_ACTIVATE:
        return "WM_ACTIVATE";
    case WM_SETFOCUS:
        return "WM_SETFOCUS";
    case WM_KILLFOCUS:
        return "WM_KILLFOCUS";
    case WM_NCACTIVATE:
        return "WM_NCACTIVATE";
    case WM_WINDOWPOSCHANGING:
        return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED:
        return "WM_WINDOWPOSCHANGED";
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
        if (message == WM_ACTIVATEAPP || message == WM_SYSCOMMAND || IsKeyMessage(message)) {
            text.append(" ").append(Hex(wParam));
        }
        // The system menu's command carries its key's character.
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) != SC_CLOSE) {
            text.append(" ").append(Hex(static_cast<uintptr_t>(lParam)));
        }
        ReceivedMessages().push_back(text);
    }
    if (OfTheActivation(message)) {
        std::string text = WindowName(hWnd) + " " + MessageText(message);
        if (message == WM_ACTIVATE || message == WM_NCACTIVATE) {
            text.append(" ").append(Hex(wParam & 0xFFFF));
        }
        ActivationReceived().push_back(text);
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

namespace {

std::string Joined(std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& t : texts) {
        text += (text.empty() ? "" : ", ") + t;
    }
    texts.clear();
    return text.empty() ? "none" : text;
}

} // namespace

std::string Received() {
    return Joined(ReceivedMessages());
}

std::string PeekText(BOOL found, const MSG& msg) {
    if (!found) {
        return "0";
    }
    // WM_CONTEXTMENU's wParam is the window; an lParam is 32 bits on both architectures.
    const std::string wParam = msg.message == WM_CONTEXTMENU
                                   ? WindowName(reinterpret_cast<HWND>(msg.wParam))
                                   : Hex(msg.wParam);
    return WindowName(msg.hwnd) + " " + MessageText(msg.message) + " " + wParam + " " +
           Hex(static_cast<DWORD>(msg.lParam));
}

// What the queue still holds, oldest first, taken out.
std::string Drained() {
    std::string text;
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        text += (text.empty() ? "" : ", ") + PeekText(TRUE, msg);
    }
    return text.empty() ? "empty" : text;
}

void DispatchWaiting() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (Recorded(msg.message) || msg.message == WM_QUIT) {
            RetrievedMessages().push_back(PeekText(TRUE, msg));
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
            KeysReleased().push_back(msg.wParam);
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

namespace {

// A key's stroke as the keyboard makes it, by its virtual key alone (no scan code).
#if defined(_WIN32)
constexpr DWORD KeyDeadline = 5000;

void StrokeKey(const KeyStroke& stroke) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = stroke.virtualKey;
    input.ki.dwFlags = stroke.up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}
#else
constexpr DWORD KeyDeadline = 10; // the model delivers at once

void StrokeKey(const KeyStroke& stroke) {
    layer::StrokeKey(stroke.virtualKey, stroke.up);
}
#endif

// What was retrieved and received since the last answer.
std::string PumpAnswer() {
    const std::string retrieved = Joined(RetrievedMessages());
    return "posted: " + retrieved + "; received: " + Received();
}

} // namespace

std::string ActivationMessages() {
    return Joined(ActivationReceived());
}

void StrokeKeys(const std::vector<KeyStroke>& strokes) {
    for (const KeyStroke& stroke : strokes) {
        StrokeKey(stroke);
    }
}

std::string Press(const std::vector<KeyStroke>& strokes) {
    KeysReleased().clear();
    StrokeKeys(strokes);
    // Under Windows the input arrives at once; the deadline stops a probe that waits for a
    // key-up the system never delivers, whose answer then shows what did arrive.
    const WPARAM last = strokes.back().virtualKey;
    for (DWORD waited = 0; waited < KeyDeadline; waited += 10) {
        DispatchWaiting();
        if (std::find(KeysReleased().begin(), KeysReleased().end(), last) !=
            KeysReleased().end()) {
            break;
        }
        Elapse(10);
    }
    DispatchWaiting();
    return PumpAnswer();
}

std::string Pump() {
    DispatchWaiting();
    // Under Windows, what the system sends or posts on its own arrives in its own time.
    for (DWORD waited = 0; waited < LateMessagesWait; waited += 10) {
        Elapse(10);
        DispatchWaiting();
    }
    return PumpAnswer();
}

#if defined(_WIN32)

bool EnterFolderOfLength(size_t length) {
    char buffer[MAX_PATH];
    const DWORD got = GetCurrentDirectoryA(MAX_PATH, buffer);
    Deep() = {std::string(buffer, got < MAX_PATH ? got : 0), {}};
    for (const std::string& folder : FoldersOfLength(Deep().base, length)) {
        if (!CreateDirectoryA(folder.c_str(), nullptr)) {
            return false;
        }
        Deep().made.push_back(folder);
    }
    return !Deep().made.empty() && SetCurrentDirectoryA(Deep().made.back().c_str());
}

void LeaveFolder() {
    SetCurrentDirectoryA(Deep().base.c_str());
    for (auto it = Deep().made.rbegin(); it != Deep().made.rend(); ++it) {
        RemoveDirectoryA(it->c_str());
    }
    Deep().made.clear();
}

#else

bool EnterFolderOfLength(size_t length) {
    Deep().base = layer::Paths().currentDirectory;
    layer::Paths().currentDirectory = FoldersOfLength(Deep().base, length).back();
    return true;
}

void LeaveFolder() {
    layer::Paths().currentDirectory = Deep().base;
}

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
