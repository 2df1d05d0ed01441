// The models' tests' window: its class registered once, on first use.
#include "tests/support/model_window.h"

namespace {

constexpr const char* ModelWindowClass = "ModelTestClass";

LRESULT CALLBACK DefaultProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

} // namespace

HWND ModelWindow(DWORD exStyle, int width, int height) {
    // The static's initialiser runs on the first call only, so later windows don't register the
    // same class name again, which RegisterClassExA would refuse. A failed registration is kept as
    // well: every later call then returns null without trying to create a window.
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefaultProcedure;
        windowClass.lpszClassName = ModelWindowClass;
        return RegisterClassExA(&windowClass) != 0;
    }();
    return registered ? CreateWindowExA(exStyle, ModelWindowClass, "", WS_POPUP | WS_VISIBLE, 0,
                                        0, width, height, nullptr, nullptr, nullptr, nullptr)
                      : nullptr;
}
