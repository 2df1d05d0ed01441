// The main window's procedure: it ends the loop when the window goes, follows the
// application's activation, hides the cursor and closes the window on Escape.
#include "app/shell_state.h"

LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_DESTROY:
        bReady = false;
        bRunning = false;
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATEAPP:
        bActive = wParam != 0;
        return 0;
    case WM_SETCURSOR:
        // Every arrival lowers the cursor display count once more; nothing raises it.
        SetCursor(nullptr);
        ShowCursor(FALSE);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            // The default handling of the posted WM_CLOSE destroys the window.
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
            bReady = false;
            return 0;
        }
        break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
