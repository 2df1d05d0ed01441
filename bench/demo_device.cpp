// The benchmark programs' window and device, made as the demo makes its own.
#include "bench/demo_device.h"

namespace {

// Handles no message itself: by default WM_CLOSE destroys the window, and no WM_QUIT is posted
// when it goes.
LRESULT CALLBACK DemoDeviceWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

} // namespace

// Registers the class on each call and never unregisters it, so a second call with the same name
// in one process returns null.
HWND OpenDemoDevice(qD3DManager& manager, const char* className) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DemoDeviceWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    if (RegisterClassExA(&wc) == 0) {
        return nullptr;
    }
    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST, className, className, WS_POPUP | WS_VISIBLE, 0,
                                0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, wc.hInstance, nullptr);
    // A null window skips Init and is returned as it is; a failed Init takes the window down
    // again.
    if (hWnd != nullptr &&
        !manager.Init(hWnd, wc.hInstance, 800, 600, 16, 16, 0, false, false, nullptr)) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    return hWnd;
}
