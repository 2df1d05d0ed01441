// Brings up a real Direct3D 8 device through quarn.dll on a full-screen popup, as the
// program does, says in words which device the engine chose, presents a few cleared
// frames, loads, binds and releases the BMP file named on its command line, and takes
// everything down. Exit code 0 when every step worked. smoke_on_xvfb.py runs it under
// Wine on a virtual screen; by hand, on the display that DISPLAY names:
//   scripts/wine-run.sh build/windows-x64/bin/quarn_smoke.exe texture.bmp
#include "platform/quarn.h"
#include "quarn/core/device_choice.h"
#include "quarn/d3d_formats.h"

#include <cstdio>

namespace {

constexpr uint32_t AskedWidth = 800;
constexpr uint16_t AskedHeight = 600;

qD3DManager Manager;
qD3DTextureManager TextureManager;

bool AcceptAnyDevice(const D3DCAPS8*, DWORD, D3DFORMAT) {
    return true;
}

LRESULT CALLBACK SmokeWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

quarn::Format SurfaceFormat(IDirect3DSurface8* pSurface, quarn::Size* size) {
    D3DSURFACE_DESC desc{};
    pSurface->GetDesc(&desc);
    pSurface->Release();
    if (size != nullptr) {
        *size = {desc.Width, desc.Height};
    }
    return quarn::FromD3dFormat(desc.Format);
}

// The device as the engine's log would name it: "full-screen 800x600 R5G6B5, depth D16,
// hardware vertex processing". Direct3D 8 does not say whether a device is windowed: a
// full-screen one puts the display in its own mode, the asked 800x600, while the windowed
// fallback leaves the desktop's mode and covers the window. (On a desktop that is 800x600
// already the two look alike; the engine takes the full-screen one there.)
bool DescribeDevice(HWND hWnd) {
    RECT client{};
    GetClientRect(hWnd, &client);
    std::fprintf(stderr, "quarn_smoke: screen %dx%d, window client area %ldx%ld\n",
                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                 static_cast<long>(client.right), static_cast<long>(client.bottom));
    D3DDEVICE_CREATION_PARAMETERS creation{};
    D3DDISPLAYMODE mode{};
    IDirect3DSurface8* pBackBuffer = nullptr;
    if (FAILED(pDev->GetCreationParameters(&creation)) || FAILED(pDev->GetDisplayMode(&mode)) ||
        FAILED(pDev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer))) {
        EM.Write("quarn_smoke: the device does not describe itself\n");
        return false;
    }
    quarn::DeviceCandidate device;
    device.backBufferFormat = SurfaceFormat(pBackBuffer, &device.backBuffer);
    IDirect3DSurface8* pDepth = nullptr;
    if (SUCCEEDED(pDev->GetDepthStencilSurface(&pDepth))) {
        device.depthFormat = SurfaceFormat(pDepth, nullptr);
    }
    device.behaviourFlags = creation.BehaviorFlags;
    device.windowed = !(mode.Width == AskedWidth && mode.Height == AskedHeight &&
                        device.backBuffer == quarn::Size{mode.Width, mode.Height});
    std::fprintf(stderr, "quarn_smoke: device: %s\n", quarn::DescribeCandidate(device).c_str());
    std::fprintf(stderr, "quarn_smoke: display mode %ux%u %s at %u Hz\n", mode.Width,
                 mode.Height, quarn::FormatName(quarn::FromD3dFormat(mode.Format)),
                 mode.RefreshRate);
    return true;
}

bool PresentFrames(int count) {
    for (int i = 0; i < count; ++i) {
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

bool ExerciseTexture(const char* fileName) {
    const uint16_t hTexture = TextureManager.LoadFromFile(fileName);
    if (hTexture == qD3DTextureManager::InvalidHandle) {
        return false;
    }
    const bool bound = TextureManager.BindTexture(hTexture, 0);
    const bool failureHandleBinds =
        TextureManager.BindTexture(qD3DTextureManager::InvalidHandle, 0);
    TextureManager.UnbindTexture(0);
    TextureManager.ReleaseTextureHandles();
    std::fprintf(stderr, "quarn_smoke: texture \"%s\": handle %u %s, the failure handle %s\n",
                 fileName, hTexture, bound ? "bound" : "not bound",
                 failureHandleBinds ? "bound" : "bound nothing");
    return bound && !failureHandleBinds;
}

} // namespace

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
    if (!Manager.Init(hWnd, hInstance, AskedWidth, AskedHeight, 16, 16, 0, false, false,
                      AcceptAnyDevice)) {
        return 3;
    }
    bool ok = DescribeDevice(hWnd) && PresentFrames(10);
    if (ok && commandLine != nullptr && commandLine[0] != '\0') {
        ok = ExerciseTexture(commandLine) && PresentFrames(1);
    }
    const bool released = Manager.Shutdown();
    const bool cleared = pDev == nullptr;
    DestroyWindow(hWnd);
    std::fprintf(stderr, "quarn_smoke: frames %s, device %s, pDev %s\n",
                 ok ? "presented" : "failed", released ? "released" : "still referenced",
                 cleared ? "cleared" : "not cleared");
    return ok && released && cleared ? 0 : 4;
}
