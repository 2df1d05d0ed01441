// The Linux layer's window classes and windows: registration, creation, the messages the
// system sends a window and DefWindowProcA's handling of them, the application's
// activation, and the input that reaches the active application's window.
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "linuxlayer/win32/application_activation.h"
#include "linuxlayer/win32/message_queue.h"
#include "linuxlayer/win32/window_areas.h"
#include "linuxlayer/win32/window_procedure.h"

#include <string>
#include <strings.h>
#include <vector>

namespace layer {
namespace {

struct WindowClass {
    std::string name;
    WNDCLASSEXA record;
};

struct Window {
    HWND handle;
    WNDPROC proc;
    bool alive;
    bool needsPaint;
};

struct Model {
    Win32Settings settings;
    std::vector<WindowClass> classes;
    std::vector<Window> windows;
    bool applicationActive = false;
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

Window* LiveWindow(HWND hWnd) {
    Window* window = FindWindow(hWnd);
    return window != nullptr && window->alive ? window : nullptr;
}

void DestroyWindow(Window& window) {
    SendNow(window.handle, WM_DESTROY, 0, 0);
    SendNow(window.handle, WM_NCDESTROY, 0, 0);
    window.alive = false;
    ForgetWindowArea(window.handle);
}

} // namespace

Win32Settings& Win32() {
    return M().settings;
}

void PressKey(UINT message, WPARAM virtualKey, bool held) {
    const HWND focus = FirstWindow();
    if (!M().applicationActive || !IsLiveWindow(focus)) {
        return;
    }
    const LPARAM repeatCount = 1;
    const LPARAM altHeld = message == WM_SYSKEYDOWN ? LPARAM(1) << 29 : 0;
    const LPARAM previousState = held ? LPARAM(1) << 30 : 0;
    Post(focus, message, virtualKey, repeatCount | altHeld | previousState);
}

void SetApplicationActive(bool active) {
    if (active == M().applicationActive) {
        return;
    }
    M().applicationActive = active;
    ApplicationActivationChanged(active);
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
    SendFromOtherThread(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd),
                        HTCLIENT | WM_MOUSEMOVE << 16);
    Post(hWnd, WM_MOUSEMOVE, 0, 0);
}

LRESULT SendNow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = LiveWindow(hWnd);
    if (window == nullptr) {
        return 0;
    }
    Log("SentMessage" + Arguments(hWnd, message, wParam, lParam));
    return window->proc(hWnd, message, wParam, lParam);
}

WNDPROC WindowProcedure(HWND hWnd) {
    const Window* window = LiveWindow(hWnd);
    return window != nullptr ? window->proc : nullptr;
}

HWND FirstWindow() {
    return M().windows.empty() ? nullptr : M().windows.front().handle;
}

bool IsLiveWindow(HWND hWnd) {
    return LiveWindow(hWnd) != nullptr;
}

LRESULT DefaultWindowResult(UINT message) {
    return static_cast<LRESULT>(0xDEF00000u | message);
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
    if (M().settings.failClassRegistration || wc->cbSize != sizeof(WNDCLASSEXA) ||
        wc->lpfnWndProc == nullptr || wc->lpszClassName == nullptr) {
        return 0;
    }
    for (const WindowClass& existing : M().classes) {
        if (strcasecmp(existing.name.c_str(), wc->lpszClassName) == 0) {
            return 0;
        }
    }
    M().classes.push_back({wc->lpszClassName, *wc});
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

    const size_t number = M().windows.size() + 1;
    const HWND hWnd = reinterpret_cast<HWND>(0x10000 + 0x10 * number);
    NameHandle(hWnd, "hwnd:" + std::to_string(number));
    const bool visible = (dwStyle & WS_VISIBLE) != 0;
    M().windows.push_back({hWnd, windowClass->record.lpfnWndProc, true, visible});
    SetWindowArea(hWnd, X, Y, nWidth, nHeight);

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

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Log("DefWindowProcA" + Arguments(hWnd, Msg, wParam, lParam));
    Window* window = LiveWindow(hWnd);
    if (window == nullptr) {
        return 0;
    }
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
