// The Linux layer's Win32: window classes, windows, the thread's message queue, sent
// messages, the cursor display count and the clock, as far as the program relies on them.
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/win32_control.h"
#include "linuxlayer/win32/window_areas.h"

#include <deque>
#include <mmsystem.h>
#include <string>
#include <strings.h>

namespace layer {
namespace {

// The name is kept as a string of its own because the copied record holds just the caller's
// pointer to it.
struct WindowClass {
    std::string name;
    WNDCLASSEXA record;
};

// A destroyed window stays in the list with alive false, so its handle is still found but gets no
// more messages. needsPaint stands for the update region: set for a window created visible,
// cleared when WM_PAINT reaches DefWindowProcA.
struct Window {
    HWND handle;
    WNDPROC proc;
    bool alive;
    bool needsPaint;
};

struct SentMessage {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Posted and sent messages wait in separate queues because PeekMessageA treats them differently:
// it returns posted ones to the caller, but passes incoming ones straight to the window procedure.
// Quit is a flag with a code rather than a queue entry, so it can be held back until no posted
// message matches.
struct Model {
    Win32Settings settings;
    std::vector<WindowClass> classes;
    std::vector<Window> windows;
    std::deque<MSG> posted;
    std::deque<SentMessage> incoming; // sent from outside, waiting for the next PeekMessageA
    bool quitPending = false;
    int quitCode = 0;
    bool applicationActive = false;
    int cursorDisplayCount = 0; // a mouse is installed, so the cursor starts shown
    HCURSOR cursor = nullptr;
    DWORD clock = 0;
    int peeks = 0;
    std::function<void(int)> peekHook;
};

// Never destroyed: nothing at exit may find it gone.
Model& M() {
    static auto* model = new Model;
    return *model;
}

// Stand-ins for the shared system objects the program asks for.
HICON ApplicationIcon() {
    static int icon;
    NameHandle(&icon, "icon:application");
    return reinterpret_cast<HICON>(&icon);
}
HGDIOBJ BlackBrush() {
    static int brush;
    NameHandle(&brush, "brush:black");
    return &brush;
}

constexpr ATOM FirstClassAtom = 0xC000;
constexpr uintptr_t IdApplication = 32512;

Window* FindWindow(HWND hWnd) {
    for (Window& window : M().windows) {
        if (window.handle == hWnd) {
            return &window;
        }
    }
    return nullptr;
}

// The gate for delivery: a handle that is unknown, null or destroyed gives null, and the callers
// then do nothing.
Window* LiveWindow(HWND hWnd) {
    Window* window = FindWindow(hWnd);
    return window != nullptr && window->alive ? window : nullptr;
}

std::string Arguments(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Begun as a string, not "(" + ...: GCC 12 at -O3 takes a one-character literal followed
    // by a string for an overlapping copy (-Wrestrict).
    std::string text = "(";
    text += Handle(hWnd) + ", " + MessageName(message) + ", " + Hex(wParam) + ", " +
            Hex(static_cast<uintptr_t>(lParam)) + ")";
    return text;
}

// Stamps the message with the model's clock at posting time; the cursor position is always 0,0.
void Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    M().posted.push_back({hWnd, message, wParam, lParam, M().clock, {0, 0}});
}

// Both messages go out while the window is still alive, because SendNow drops messages for dead
// ones. The area goes last, so the window procedure can still ask for it while handling them.
void DestroyWindow(Window& window) {
    SendNow(window.handle, WM_DESTROY, 0, 0);
    SendNow(window.handle, WM_NCDESTROY, 0, 0);
    window.alive = false;
    ForgetWindowArea(window.handle);
}

// A null hWnd accepts messages for any window, and a range of 0 to 0 accepts every message.
// Otherwise both ends of the range are included.
bool PassesFilter(const MSG& msg, HWND hWnd, UINT first, UINT last) {
    if (hWnd != nullptr && msg.hwnd != hWnd) {
        return false;
    }
    return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

} // namespace

Win32Settings& Win32() {
    return M().settings;
}

// The clock moves only when it is set here; timeGetTime and the time stamps of messages both read
// it.
void SetClock(DWORD milliseconds) {
    M().clock = milliseconds;
}

void OnEachPeek(std::function<void(int)> hook) {
    M().peekHook = std::move(hook);
}

// Keys go to the first window created, and are dropped while the application is inactive or that
// window is dead.
void PressKey(UINT message, WPARAM virtualKey, bool held) {
    const HWND focus = FirstWindow();
    if (!M().applicationActive || !IsLiveWindow(focus)) {
        return;
    }
    const LPARAM repeatCount = 1;
    // Bit 29 marks Alt as held and bit 30 the key as already down, as in Windows's key messages. A
    // held WM_SYSKEYDOWN thus carries 0x60000001, a first WM_KEYDOWN just 1.
    const LPARAM altHeld = message == WM_SYSKEYDOWN ? LPARAM(1) << 29 : 0;
    const LPARAM previousState = held ? LPARAM(1) << 30 : 0;
    Post(focus, message, virtualKey, repeatCount | altHeld | previousState);
}

// Only a real change notifies the windows. The messages are queued as sent ones, so the window
// procedures see them at the next PeekMessageA, while applicationActive changes at once.
void SetApplicationActive(bool active) {
    if (active == M().applicationActive) {
        return;
    }
    M().applicationActive = active;
    for (const Window& window : M().windows) {
        if (window.alive) {
            SendFromOtherThread(window.handle, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
        }
    }
}

void MoveMouse() {
    const HWND hWnd = FirstWindow();
    if (!IsLiveWindow(hWnd)) {
        return;
    }
    // The low word holds the hit-test code and the high word the mouse message that caused it:
    // 0x02000001 here. As a sent message it reaches the window before the posted WM_MOUSEMOVE can
    // be retrieved.
    SendFromOtherThread(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd),
                        HTCLIENT | WM_MOUSEMOVE << 16);
    Post(hWnd, WM_MOUSEMOVE, 0, 0);
}

void SendFromOtherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    M().incoming.push_back({hWnd, message, wParam, lParam});
}

// Calls the window procedure directly, without any queue, and returns its result. A window that
// isn't live gives 0 and leaves no trace line.
LRESULT SendNow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = LiveWindow(hWnd);
    if (window == nullptr) {
        return 0;
    }
    Log("SentMessage" + Arguments(hWnd, message, wParam, lParam));
    return window->proc(hWnd, message, wParam, lParam);
}

HWND FirstWindow() {
    return M().windows.empty() ? nullptr : M().windows.front().handle;
}

bool IsLiveWindow(HWND hWnd) {
    return LiveWindow(hWnd) != nullptr;
}

std::vector<MSG> QueuedMessages() {
    return {M().posted.begin(), M().posted.end()};
}

// The code is stored even when no quit is pending: it is 0 before any PostQuitMessage, and stays
// at the last one after WM_QUIT is retrieved.
bool QuitPending(int* exitCode) {
    *exitCode = M().quitCode;
    return M().quitPending;
}

int CursorDisplayCount() {
    return M().cursorDisplayCount;
}

// A recognisable value that carries the message number, so a result passed on from DefWindowProcA
// can be told from a procedure's own: WM_PAINT gives 0xDEF0000F.
LRESULT DefaultWindowResult(UINT message) {
    return static_cast<LRESULT>(0xDEF00000u | message);
}

std::string MessageName(UINT message) {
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
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_MOUSEMOVE:
        return "WM_MOUSEMOVE";
    }
    return Hex(message);
}

} // namespace layer

using namespace layer;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    Log("RegisterClassExA(cbSize=" + std::to_string(wc->cbSize) + ", style=" + Hex(wc->style) +
        ", lpfnWndProc=" + Pointer(reinterpret_cast<const void*>(wc->lpfnWndProc)) +
        ", cbClsExtra=" + std::to_string(wc->cbClsExtra) +
        ", cbWndExtra=" + std::to_string(wc->cbWndExtra) +
        ", hInstance=" + Handle(wc->hInstance) + ", hIcon=" + Handle(wc->hIcon) +
        ", hCursor=" + Handle(wc->hCursor) + ", hbrBackground=" + Handle(wc->hbrBackground) +
        ", lpszMenuName=" + Quoted(wc->lpszMenuName) + ", lpszClassName=" +
        Quoted(wc->lpszClassName) + ", hIconSm=" + Handle(wc->hIconSm) + ")");
    // The settings let a test force a failure. Otherwise the structure's size must match exactly,
    // and the procedure and class name must be present.
    if (M().settings.failClassRegistration || wc->cbSize != sizeof(WNDCLASSEXA) ||
        wc->lpfnWndProc == nullptr || wc->lpszClassName == nullptr) {
        return 0;
    }
    for (const WindowClass& existing : M().classes) {
        // Class names are compared without regard to case, so "Main" and "MAIN" clash and the
        // second registration fails.
        if (strcasecmp(existing.name.c_str(), wc->lpszClassName) == 0) {
            return 0;
        }
    }
    M().classes.push_back({wc->lpszClassName, *wc});
    // Atoms follow the order of registration: the first class gets 0xC000, the second 0xC001.
    return static_cast<ATOM>(FirstClassAtom + M().classes.size() - 1);
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                            HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    Log("CreateWindowExA(" + Hex(dwExStyle) + ", " + Quoted(lpClassName) + ", " +
        Quoted(lpWindowName) + ", " + Hex(dwStyle) + ", " + std::to_string(X) + ", " +
        std::to_string(Y) + ", " + std::to_string(nWidth) + ", " + std::to_string(nHeight) +
        ", " + Handle(hWndParent) + ", " + Handle(hMenu) + ", " + Handle(hInstance) + ", " +
        Pointer(lpParam) + ")");
    const WindowClass* windowClass = nullptr;
    for (const WindowClass& candidate : M().classes) {
        if (strcasecmp(candidate.name.c_str(), lpClassName) == 0) {
            windowClass = &candidate;
        }
    }
    if (M().settings.failWindowCreation || windowClass == nullptr) {
        return nullptr;
    }

    // Destroyed windows stay in the list, so numbers and handles are never reused: the first
    // window is 0x10010, named "hwnd:1", the second 0x10020.
    const size_t number = M().windows.size() + 1;
    const HWND hWnd = reinterpret_cast<HWND>(0x10000 + 0x10 * number);
    NameHandle(hWnd, "hwnd:" + std::to_string(number));
    const bool visible = (dwStyle & WS_VISIBLE) != 0;
    M().windows.push_back({hWnd, windowClass->record.lpfnWndProc, true, visible});
    SetWindowArea(hWnd, X, Y, nWidth, nHeight);

    // The window and its area are already stored, so the procedure can use them during this
    // message. It runs before CreateWindowExA returns, when the caller doesn't have the handle
    // yet. An application that is already active gets no second message.
    if (visible && M().settings.activateOnCreation && !M().applicationActive) {
        M().applicationActive = true;
        SendNow(hWnd, WM_ACTIVATEAPP, TRUE, 0);
    }
    return hWnd;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    Log("UpdateWindow(" + Handle(hWnd) + ")");
    Window* window = LiveWindow(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    // Sends WM_PAINT directly, bypassing the queue. Unless the procedure passes it on to
    // DefWindowProcA, the flag stays set and the next call paints again.
    if (window->needsPaint) {
        SendNow(hWnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    const auto id = reinterpret_cast<uintptr_t>(lpIconName);
    Log("LoadIconA(" + Handle(hInstance) + ", #" + std::to_string(id) + ")");
    // The system's icons are shared: every call returns the same handle. The program's
    // module has no icon resources.
    return hInstance == nullptr && id == IdApplication ? ApplicationIcon() : nullptr;
}

HGDIOBJ WINAPI GetStockObject(int i) {
    Log("GetStockObject(" + std::to_string(i) + ")");
    return i == BLACK_BRUSH ? BlackBrush() : nullptr;
}

int WINAPI GetSystemMetrics(int nIndex) {
    Log("GetSystemMetrics(" + std::to_string(nIndex) + ")");
    switch (nIndex) {
    case SM_CXSCREEN:
        return M().settings.screenWidth;
    case SM_CYSCREEN:
        return M().settings.screenHeight;
    }
    return 0;
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
    // The hook gets the number of this call, counted from 1, and runs before delivery, so whatever
    // it sends or posts can be seen by this same call.
    ++M().peeks;
    if (M().peekHook) {
        M().peekHook(M().peeks);
    }
    // Messages sent from outside are delivered first, nested in this call.
    while (!M().incoming.empty()) {
        // Copied and removed before delivery, because the window procedure may queue more messages
        // or peek again itself. Messages it adds are delivered by this same loop.
        const SentMessage sent = M().incoming.front();
        M().incoming.pop_front();
        SendNow(sent.hWnd, sent.message, sent.wParam, sent.lParam);
    }

    // The text is built only while recording, which spares an idle message loop the formatting.
    const std::string call = Recording()
                                 ? "PeekMessageA(" + Handle(hWnd) + ", " + Hex(wMsgFilterMin) +
                                       ", " + Hex(wMsgFilterMax) + ", " + Hex(wRemoveMsg) + ")"
                                 : std::string();
    // The oldest message that passes the filter wins. It is copied to lpMsg before being erased,
    // and without PM_REMOVE it stays queued for the next call.
    for (auto it = M().posted.begin(); it != M().posted.end(); ++it) {
        if (PassesFilter(*it, hWnd, wMsgFilterMin, wMsgFilterMax)) {
            *lpMsg = *it;
            if (wRemoveMsg & PM_REMOVE) {
                M().posted.erase(it);
            }
            Log(call + " -> 1" +
                Arguments(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam));
            return TRUE;
        }
    }
    // WM_QUIT belongs to the thread, not to a window: only an unfiltered call retrieves it.
    if (M().quitPending && hWnd == nullptr) {
        *lpMsg = {nullptr, WM_QUIT, static_cast<WPARAM>(M().quitCode), 0, M().clock, {0, 0}};
        if (wRemoveMsg & PM_REMOVE) {
            M().quitPending = false;
        }
        Log(call + " -> 1" + Arguments(nullptr, WM_QUIT, lpMsg->wParam, 0));
        return TRUE;
    }
    if (Recording()) {
        Log(call + " -> 0");
    }
    return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    Log("TranslateMessage" +
        Arguments(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam));
    return FALSE; // character messages are not modelled
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
    Log("DispatchMessageA" +
        Arguments(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam));
    // A message whose window died while it was queued, or one posted to no window, reaches no
    // procedure and gives 0.
    Window* window = LiveWindow(lpMsg->hwnd);
    if (window == nullptr) {
        return 0;
    }
    return window->proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted and its message queued for the thread; a dead or unknown window is
    // refused.
    const bool posted = hWnd == nullptr || IsLiveWindow(hWnd);
    if (posted) {
        Post(hWnd, Msg, wParam, lParam);
    }
    Log("PostMessageA" + Arguments(hWnd, Msg, wParam, lParam) + " -> " +
        std::to_string(posted));
    return posted ? TRUE : FALSE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Log("DefWindowProcA" + Arguments(hWnd, Msg, wParam, lParam));
    Window* window = LiveWindow(hWnd);
    if (window == nullptr) {
        return 0;
    }
    // Closing destroys the window within this call, so WM_DESTROY and WM_NCDESTROY are handled
    // before it returns. WM_PAINT only marks the window as painted.
    switch (Msg) {
    case WM_CLOSE:
        DestroyWindow(*window);
        break;
    case WM_PAINT:
        window->needsPaint = false;
        break;
    }
    return DefaultWindowResult(Msg);
}

void WINAPI PostQuitMessage(int nExitCode) {
    Log("PostQuitMessage(" + std::to_string(nExitCode) + ")");
    // Nothing enters the posted queue, so PeekMessageA still hands out matching messages first. A
    // second call before retrieval just replaces the code.
    M().quitPending = true;
    M().quitCode = nExitCode;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    Log("SetCursor(" + Handle(hCursor) + ")");
    const HCURSOR previous = M().cursor;
    M().cursor = hCursor;
    return previous;
}

int WINAPI ShowCursor(BOOL bShow) {
    // A counter, not a switch: two hides need two shows to bring it back to where it was.
    M().cursorDisplayCount += bShow ? 1 : -1;
    Log("ShowCursor(" + std::to_string(bShow) + ") -> " +
        std::to_string(M().cursorDisplayCount));
    return M().cursorDisplayCount;
}

DWORD WINAPI timeGetTime() {
    if (Recording()) {
        Log("timeGetTime() -> " + std::to_string(M().clock));
    }
    return M().clock;
}
