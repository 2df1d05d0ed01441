// Brings up a real Direct3D 8 device through quarn.dll on a full-screen popup, as the
// program does, describes it on standard error, presents a few cleared frames and
// takes everything down. With a BMP file name as its argument it also loads, binds
// and releases that texture. Exit code 0 when every step worked.
//   DISPLAY=:91 scripts/wine-run.sh build/windows-x64/bin/quarn_smoke.exe [file.bmp]
#include "platform/quarn.h"

#include <cstdio>

namespace {

qD3DManager Manager;
qD3DTextureManager TextureManager;

// Handed to Init so that no device is turned down for its capabilities, behaviour flags or format.
bool AcceptAnyDevice(const D3DCAPS8*, DWORD, D3DFORMAT) {
    return true;
}

LRESULT CALLBACK SmokeWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// Takes over the caller's reference and releases it, so `pSurface` must not be used after the
// call. A surface left unreleased could keep the device alive past Shutdown.
void DescribeSurface(const char* what, IDirect3DSurface8* pSurface) {
    // Zeroed, so that a failed GetDesc prints as 0x0 format 0 and not as stray memory.
    D3DSURFACE_DESC desc{};
    pSurface->GetDesc(&desc);
    std::fprintf(stderr, "quarn_smoke: %s %ux%u format %d\n", what, desc.Width, desc.Height,
                 static_cast<int>(desc.Format));
    pSurface->Release();
}

void DescribeDevice(HWND hWnd) {
    RECT client{};
    GetClientRect(hWnd, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    std::fprintf(stderr, "quarn_smoke: screen %dx%d, window client area %ldx%ld\n",
                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), client.right,
                 client.bottom);
    D3DDEVICE_CREATION_PARAMETERS creation{};
    D3DDISPLAYMODE mode{};
    pDev->GetCreationParameters(&creation);
    pDev->GetDisplayMode(&mode);
    std::fprintf(stderr, "quarn_smoke: behaviour flags 0x%lX, display %ux%u format %d\n",
                 static_cast<unsigned long>(creation.BehaviorFlags), mode.Width, mode.Height,
                 static_cast<int>(mode.Format));
    IDirect3DSurface8* pSurface = nullptr;
    if (SUCCEEDED(pDev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pSurface))) {
        DescribeSurface("back buffer", pSurface);
    }
    // The pointer can be reused, because DescribeSurface has already released the back buffer.
    if (SUCCEEDED(pDev->GetDepthStencilSurface(&pSurface))) {
        DescribeSurface("depth buffer", pSurface);
    }
}

// Stops at the first failure and logs its code. Nothing is drawn, so the frames need no BeginScene
// and EndScene.
bool PresentFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // Clearing the depth buffer as well works only because WinMain asks Init for 16 depth
        // bits.
        HRESULT hr =
            pDev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000032, 1.0f, 0);
        if (FAILED(hr)) {
            EM.Error("quarn_smoke: clear failed\n", hr);
            return false;
        }
        hr = pDev->Present(nullptr, nullptr, nullptr, nullptr);
        if (FAILED(hr)) {
            EM.Error("quarn_smoke: present failed\n", hr);
            return false;
        }
    }
    return true;
}

// True only if the loaded texture binds and the failure handle does not.
bool ExerciseTexture(const char* fileName) {
    const uint16_t hTexture = TextureManager.LoadFromFile(fileName);
    if (hTexture == qD3DTextureManager::InvalidHandle) {
        return false;
    }
    const bool bound = TextureManager.BindTexture(hTexture, 0);
    const bool failureHandleBinds =
        TextureManager.BindTexture(qD3DTextureManager::InvalidHandle, 0);
    TextureManager.UnbindTexture(0);
    // Must come before Manager.Shutdown: a texture still held keeps its device alive, and Shutdown
    // would then return false.
    TextureManager.ReleaseTextureHandles();
    std::fprintf(stderr, "quarn_smoke: texture handle %u bound %d, failure handle bound %d\n",
                 hTexture, bound, failureHandleBinds);
    return bound && !failureHandleBinds;
}

} // namespace

// The exit code tells how far the run got: 1 no window class, 2 no window, 3 no device, 4 a
// failure in the frames, the texture or the shutdown.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR commandLine, int) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = SmokeWndProc;
    windowClass.hInstance = hInstance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "QuarnSmokeClass";
    if (RegisterClassExA(&windowClass) == 0) {
        return 1;
    }
    HWND hWnd =
        CreateWindowExA(WS_EX_TOPMOST, "QuarnSmokeClass", "Quarn smoke", WS_POPUP | WS_VISIBLE,
                        0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                        nullptr, nullptr, hInstance, nullptr);
    if (hWnd == nullptr) {
        return 2;
    }
    if (!Manager.Init(hWnd, hInstance, 800, 600, 16, 16, 0, false, false, AcceptAnyDevice)) {
        return 3;
    }
    DescribeDevice(hWnd);
    bool ok = PresentFrames(10);
    // WinMain's command line leaves out the program's name; all the rest is taken as a single file
    // name, spaces included.
    if (ok && commandLine != nullptr && commandLine[0] != '\0') {
        // The extra frame shows that the device still presents after the texture has come and
        // gone.
        ok = ExerciseTexture(commandLine) && PresentFrames(1);
    }
    // Reached after failed frames too, so the takedown is always tried and reported, while the
    // window still exists.
    const bool released = Manager.Shutdown();
    // Checked apart from the result, since Shutdown clears pDev even when it returns false because
    // the device is still referenced.
    const bool cleared = pDev == nullptr;
    DestroyWindow(hWnd);
    std::fprintf(stderr, "quarn_smoke: frames %s, device released %d, pDev cleared %d\n",
                 ok ? "presented" : "failed", released, cleared);
    return ok && released && cleared ? 0 : 4;
}
