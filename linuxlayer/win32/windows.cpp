// The Linux layer's window classes and windows: registration, creation, the messages the
// system sends a window and DefWindowProcA's handling of them, the application's
// activation (which the Direct3D model hears of through the hook it registers), and the
// input that reaches the active application's window.
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "linuxlayer/win32/application_activation.h"
#include "linuxlayer/win32/keyboard.h"
#include "linuxlayer/win32/message_queue.h"
#include "linuxlayer/win32/window_areas.h"
#include "linuxlayer/win32/window_placement.h"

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
    bool alive;
    bool visible;
    bool needsPaint;
    bool classHasCursor;
};

struct Model {
    Win32Settings settings;
    std::vector<WindowClass> classes;
    std::vector<Window> windows; // in the order they were made: the last made on top
    bool applicationActive = false;
    // The window the system reaches the thread through when its activation changes: the
    // visible window made last, or the one the focus came back to.
    HWND activeWindow = nullptr;
    // The default procedure's system keys, which the process keeps as Wine's user32 does:
    // Alt went down with nothing since, or F10 did; either's release opens the system menu.
    bool altPressedAlone = false;
    bool f10Pressed = false;
};

// Kept apart from the model, as a constant-initialised pointer, so that a layer above may
// register its hook from a static constructor in any order.
ApplicationActivationHook activationHook = nullptr;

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
constexpr DWORD ErrorAccessDenied = 5;
constexpr DWORD ErrorInvalidParameter = 87;
constexpr DWORD ErrorInvalidWindowHandle = 1400;
constexpr DWORD ErrorClassAlreadyExists = 1410;
constexpr DWORD ErrorClassDoesNotExist = 1411;
constexpr LPARAM AltDown = LPARAM(1) << 29;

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

// The thread's live windows from the top down, as the system goes through them to send a
// message to each (window_placement.h).
std::vector<HWND> LiveWindowsFromTheTop() {
    std::vector<HWND> handles;
    for (const Window& window : M().windows) {
        if (window.alive) {
            handles.push_back(window.handle);
        }
    }
    return FromTheTop(handles);
}

bool OtherVisibleWindow(HWND hWnd) {
    for (const Window& window : M().windows) {
        if (window.alive && window.visible && window.handle != hWnd) {
            return true;
        }
    }
    return false;
}

void TellActivationHook(bool active) {
    if (activationHook != nullptr) {
        activationHook(active);
    }
}

void SendActivateApp(bool active) {
    for (const HWND hWnd : LiveWindowsFromTheTop()) {
        // A procedure may destroy a window before its turn comes.
        if (IsLiveWindow(hWnd)) {
            SendNow(hWnd, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
        }
    }
}

// The application becomes active or inactive by what its own thread does (its first
// visible window made, its last one destroyed, a full-screen device made): its devices
// hear of it, and WM_ACTIVATEAPP is sent at once to each of its windows, from the top down.
void ChangeActivationHere(bool active) {
    M().applicationActive = active;
    TellActivationHook(active);
    SendActivateApp(active);
}

// As the default procedure's WM_CLOSE destroys it: the application, which its last
// visible window takes with it, is deactivated first; the messages still queued for the
// window go with it.
void DestroyWindow(Window& window) {
    const HWND hWnd = window.handle;
    if (M().applicationActive && window.visible) {
        if (OtherVisibleWindow(hWnd)) {
            ReportModelError("DestroyWindow of " + Handle(hWnd) +
                             " beside another visible window: which one becomes active is "
                             "not modelled");
        } else {
            ChangeActivationHere(false);
        }
    }
    if (M().activeWindow == hWnd) {
        M().activeWindow = nullptr;
    }
    SendNow(hWnd, WM_DESTROY, 0, 0);
    SendNow(hWnd, WM_NCDESTROY, 0, 0);
    FindWindow(hWnd)->alive = false;
    ForgetWindowArea(hWnd);
    ForgetWindowStyles(hWnd);
    WindowGone(hWnd);
}

constexpr WPARAM ShiftKey = 0x10;

// DefWindowProcA's system keys, as Wine's: Alt+F4 asks the window to close, as the system
// menu's Close does; Alt or F10 pressed alone open the system menu at their release
// (DefaultKeyUp). Shift+F10 and Shift+Escape, which open the context and the system menu,
// are not modelled.
void DefaultSystemKeyDown(HWND hWnd, WPARAM virtualKey, LPARAM lParam) {
    if ((lParam & AltDown) != 0) {
        // Alt held down until it repeats opens nothing.
        M().altPressedAlone = virtualKey == VK_MENU && !M().altPressedAlone;
        M().f10Pressed = false;
        if (virtualKey == VK_F4) {
            Post(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    } else if ((virtualKey == VK_F10 || virtualKey == VK_ESCAPE) && KeyIsDown(ShiftKey)) {
        ReportModelError("DefWindowProcA of WM_SYSKEYDOWN " + Hex(virtualKey) +
                         " with Shift down, which is not modelled");
    } else if (virtualKey == VK_F10) {
        M().f10Pressed = true;
    }
}

void DefaultKeyUp(HWND hWnd, WPARAM virtualKey) {
    const bool opensMenu = (virtualKey == VK_MENU && M().altPressedAlone) ||
                           (virtualKey == VK_F10 && M().f10Pressed);
    M().altPressedAlone = false;
    M().f10Pressed = false;
    if (opensMenu) {
        SendNow(hWnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
}

// Alt with a key that has a character opens the system menu at that character, but Alt+Tab
// and Alt+Escape, which belong to the system's task switching.
void DefaultSystemCharacter(HWND hWnd, WPARAM character, LPARAM lParam) {
    M().altPressedAlone = false;
    if (character == '\r' && IsMinimisedWindow(hWnd)) {
        ReportModelError("DefWindowProcA of WM_SYSCHAR Enter on a minimised window, which "
                         "is not modelled");
        return;
    }
    if ((lParam & AltDown) != 0 && character != 0 && character != '\t' &&
        character != VK_ESCAPE) {
        SendNow(hWnd, WM_SYSCOMMAND, SC_KEYMENU, character);
    }
}

} // namespace

void OnApplicationActivation(ApplicationActivationHook hook) {
    activationHook = hook;
}

Win32Settings& Win32() {
    return M().settings;
}

void PressKey(UINT message, WPARAM virtualKey, bool held) {
    const HWND focus = FocusWindow();
    if (focus == nullptr) {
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
    TellActivationHook(active);
    if (active && !IsLiveWindow(M().activeWindow)) {
        const std::vector<HWND> live = LiveWindowsFromTheTop();
        M().activeWindow = live.empty() ? nullptr : live.front();
    }
    // The change reaches the thread through its active window: one that goes before the
    // thread retrieves the change takes it along, and the windows never hear of it.
    DeliverFromOtherThread(M().activeWindow, [active] { SendActivateApp(active); });
}

void ActivateApplication(HWND hWnd) {
    if (M().applicationActive || !IsLiveWindow(hWnd)) {
        return;
    }
    M().activeWindow = hWnd;
    ChangeActivationHere(true);
}

void CloseFromWindowManager() {
    const HWND hWnd = FirstWindow();
    if (IsLiveWindow(hWnd)) {
        Post(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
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

HWND FocusWindow() {
    return M().applicationActive && IsLiveWindow(M().activeWindow) ? M().activeWindow : nullptr;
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
    // A class named by an atom has no string to log.
    const bool named = reinterpret_cast<uintptr_t>(wc->lpszClassName) > 0xFFFF;
    Log("RegisterClassExA(cbSize=" + std::to_string(wc->cbSize) + ", style=" + Hex(wc->style) +
        ", lpfnWndProc=" + Pointer(reinterpret_cast<const void*>(wc->lpfnWndProc)) +
        ", cbClsExtra=" + std::to_string(wc->cbClsExtra) +
        ", cbWndExtra=" + std::to_string(wc->cbWndExtra) +
        ", hInstance=" + Handle(wc->hInstance) + ", hIcon=" + Handle(wc->hIcon) +
        ", hCursor=" + Handle(wc->hCursor) + ", hbrBackground=" + Handle(wc->hbrBackground) +
        ", lpszMenuName=" + Quoted(wc->lpszMenuName) + ", lpszClassName=" +
        (named ? Quoted(wc->lpszClassName)
               : Hex(reinterpret_cast<uintptr_t>(wc->lpszClassName))) +
        ", hIconSm=" + Handle(wc->hIconSm) + ")");
    if (wc->lpfnWndProc == nullptr || !named) {
        ReportModelError("RegisterClassExA of a class without a procedure or a class name "
                         "string, which is not modelled");
        return 0;
    }
    if (M().settings.failClassRegistration) {
        return 0;
    }
    if (wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ErrorInvalidParameter);
        return 0;
    }
    // Class names are the same whatever their case.
    for (const WindowClass& existing : M().classes) {
        if (strcasecmp(existing.name.c_str(), wc->lpszClassName) == 0) {
            SetLastError(ErrorClassAlreadyExists);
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
    if (windowClass == nullptr) {
        SetLastError(ErrorClassDoesNotExist);
        return nullptr;
    }
    if (hWndParent != nullptr || (dwStyle & WS_POPUP) == 0) {
        ReportModelError("CreateWindowExA of a child or overlapped window, which is not "
                         "modelled");
    }
    if (M().settings.failWindowCreation) {
        return nullptr;
    }

    const size_t number = M().windows.size() + 1;
    const HWND hWnd = reinterpret_cast<HWND>(0x10000 + 0x10 * number);
    NameHandle(hWnd, "hwnd:" + std::to_string(number));
    const bool visible = (dwStyle & WS_VISIBLE) != 0;
    M().windows.push_back(
        {hWnd, true, visible, visible, windowClass->record.hCursor != nullptr});
    SetWindowArea(hWnd, X, Y, nWidth, nHeight);
    SetWindowStyles(hWnd, dwStyle, dwExStyle);
    WindowMade(hWnd, windowClass->record.lpfnWndProc);

    // A visible window is made the active one, and its application with it if it was not;
    // a hidden window changes nothing.
    if (visible && M().settings.activateOnCreation) {
        M().activeWindow = hWnd;
        if (!M().applicationActive) {
            ChangeActivationHere(true);
        }
    }
    return hWnd;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    Log("UpdateWindow(" + Handle(hWnd) + ")");
    Window* window = LiveWindow(hWnd);
    // Wine's answers: TRUE for a window that is gone, with ERROR_INVALID_WINDOW_HANDLE; for a
    // window painted, ERROR_ACCESS_DENIED left by the paint.
    if (window == nullptr) {
        SetLastError(ErrorInvalidWindowHandle);
        return TRUE;
    }
    if (window->needsPaint) {
        SendNow(hWnd, WM_PAINT, 0, 0);
        SetLastError(ErrorAccessDenied);
    }
    return TRUE;
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    const auto id = reinterpret_cast<uintptr_t>(lpIconName);
    Log("LoadIconA(" + Handle(hInstance) + ", #" + std::to_string(id) + ")");
    // The system's icons are shared: every call returns the same handle.
    if (hInstance != nullptr || id != IdApplication) {
        ReportModelError("LoadIconA of an icon other than the system's IDI_APPLICATION, "
                         "which is not modelled");
        return nullptr;
    }
    return ApplicationIcon();
}

HGDIOBJ WINAPI GetStockObject(int i) {
    Log("GetStockObject(" + std::to_string(i) + ")");
    if (i != BLACK_BRUSH) {
        ReportModelError("GetStockObject(" + std::to_string(i) + "), which is not modelled");
        return nullptr;
    }
    return BlackBrush();
}

int WINAPI GetSystemMetrics(int nIndex) {
    Log("GetSystemMetrics(" + std::to_string(nIndex) + ")");
    switch (nIndex) {
    case SM_CXSCREEN:
        return M().settings.screenWidth;
    case SM_CYSCREEN:
        return M().settings.screenHeight;
    }
    ReportModelError("GetSystemMetrics(" + std::to_string(nIndex) + "), which is not modelled");
    return 0;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Log("DefWindowProcA" + Arguments(hWnd, Msg, wParam, lParam));
    Window* window = LiveWindow(hWnd);
    if (window == nullptr) {
        SetLastError(ErrorInvalidWindowHandle);
        return 0;
    }
    switch (Msg) {
    case WM_SYSKEYDOWN:
        DefaultSystemKeyDown(hWnd, wParam, lParam);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        DefaultKeyUp(hWnd, wParam);
        break;
    case WM_SYSCHAR:
        DefaultSystemCharacter(hWnd, wParam, lParam);
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendNow(hWnd, WM_CLOSE, 0, 0);
        } else if ((wParam & 0xFFF0) == SC_KEYMENU) {
            // The program's popup has no system menu and no menu bar: nothing opens.
        } else {
            ReportModelError("DefWindowProcA of WM_SYSCOMMAND " + Hex(wParam) +
                             ", a system command that is not modelled");
        }
        break;
    case WM_CLOSE:
        DestroyWindow(*window);
        break;
    case WM_PAINT:
        window->needsPaint = false;
        break;
    case WM_SETCURSOR:
        // Without a class cursor the default procedure leaves the cursor alone.
        if (window->classHasCursor) {
            ReportModelError("DefWindowProcA of WM_SETCURSOR for a class with a cursor, "
                             "which is not modelled");
        }
        break;
    }
    return DefaultWindowResult(Msg);
}
