// The process entry: registers the window class, creates the full-screen window, brings
// the frame driver up, turns the message loop and takes the frame driver down again.
#include "app/game.h"
#include "app/shell_state.h"

bool bRunning = true;
bool bActive = false;
bool bReady = false;
HWND hMainWnd = nullptr;
HINSTANCE hAppInstance = nullptr;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    const WNDCLASSEXA wc = {
        .cbSize = sizeof(WNDCLASSEXA),
        .style = CS_HREDRAW | CS_VREDRAW,
        .lpfnWndProc = WndProc,
        .cbClsExtra = 0,
        .cbWndExtra = 0,
        .hInstance = hInstance,
        .hIcon = LoadIconA(nullptr, IDI_APPLICATION),
        .hCursor = nullptr, // WndProc hides the cursor instead
        .hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
        .lpszMenuName = nullptr,
        .lpszClassName = "LumwickClass",
        .hIconSm = LoadIconA(nullptr, IDI_APPLICATION),
    };
    if (RegisterClassExA(&wc) == 0) {
        return -1;
    }

    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Created visible, so it is never shown with ShowWindow.
    HWND hWnd =
        CreateWindowExA(WS_EX_TOPMOST, "LumwickClass", "Lumwick Prog", WS_POPUP | WS_VISIBLE, 0,
                        0, screenWidth, screenHeight, nullptr, nullptr, hInstance, nullptr);
    if (hWnd == nullptr) {
        return -2;
    }
    hMainWnd = hWnd;
    hAppInstance = hInstance;
    UpdateWindow(hWnd);

    // On failure the window stays and the static objects' destructors at exit clean up.
    if (!Game_Init()) {
        return -3;
    }

    // Keeps the last message the loop removed, whose wParam is the exit code; zero when
    // the window went before the loop removed anything.
    MSG msg = {};
    while (bRunning) {
        // Never waits, so that a frame is drawn every turn. The loop ends on bRunning
        // alone, which WM_DESTROY clears as it posts WM_QUIT, so the WM_QUIT stays queued
        // (a peek filtered on the window would retrieve it too).
        if (PeekMessageA(&msg, hMainWnd, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (bActive && bReady && !Game_Main()) {
            bReady = false;
            PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
        }
    }

    Game_Shutdown();
    return static_cast<int>(msg.wParam);
}
