// The frame driver: the only place where the device is created and shut down and where
// frames are begun, ended and presented; the scene draws in between.
#include "app/game.h"

#include "app/shell_state.h"
#include "scene/shader_scene.h"

namespace {

// What Game_Init asks the engine for. The scene's projection assumes the 4:3 ratio of
// this back buffer.
constexpr uint32_t BackBufferWidth = 800;
constexpr uint16_t BackBufferHeight = 600;
constexpr uint32_t ColourBits = 16;
constexpr uint32_t DepthBits = 16;
constexpr uint32_t DefaultAdapter = 0;
constexpr bool Windowed = false;
constexpr bool VSync = false;

// Opaque, red 0, green 0, blue 0x32: a very dark blue behind the square.
constexpr D3DCOLOR ClearColour = 0xFF000032;

} // namespace

bool AcceptDevice(const D3DCAPS8* pCaps, DWORD dwBehaviorFlags, D3DFORMAT /*format*/) {
    // With software vertex processing the runtime runs the shader itself, on any device.
    if ((dwBehaviorFlags &
         (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) == 0) {
        return true;
    }
    return pCaps->VertexShaderVersion >= D3DVS_VERSION(1, 1);
}

bool Game_Init() {
    if (!Manager.Init(hMainWnd, hAppInstance, BackBufferWidth, BackBufferHeight, ColourBits,
                      DepthBits, DefaultAdapter, Windowed, VSync, AcceptDevice)) {
        EM.Write("Game_Init: Manager.Init failed\n");
        return false;
    }
    if (!VS_Init()) {
        EM.Write("Game_Init: VS_Init() failed\n");
        return false;
    }
    bReady = true;
    return true;
}

bool Game_Main() {
    HRESULT hr =
        pDev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ClearColour, 1.0f, 0);
    if (FAILED(hr)) {
        EM.Error("Game_Main: clear failed\n", hr);
        return false;
    }
    // The results of BeginScene and EndScene are not tested.
    pDev->BeginScene();
    // A failed scene leaves the scene open: no further frame is drawn, and nothing ends it.
    if (!VS_Main()) {
        EM.Write("Game_Main: VS_Main() failed\n");
        return false;
    }
    pDev->EndScene();
    hr = pDev->Present(nullptr, nullptr, nullptr, nullptr);
    if (FAILED(hr)) {
        EM.Error("Game_Main: present failed\n", hr);
        return false;
    }
    return true;
}

void Game_Shutdown() {
    VS_Shutdown();
    Manager.Shutdown();
    bReady = false;
}
