// The engine library Quarn as the program uses it: the device manager, the texture
// manager, the log object EM and the device pointer pDev. On Windows these live in
// quarn.dll; the host build links the same sources as a static library, which runs over
// the Linux layer's models of Win32 and Direct3D 8.
#pragma once

#include "platform/d3d8_api.h"

#include <cstdint>

#if defined(_WIN32)
#if defined(QUARN_BUILDING_DLL)
#define QUARN_API __declspec(dllexport)
#else
#define QUARN_API __declspec(dllimport)
#endif
#else
#define QUARN_API
#endif

// Asked by Init for each candidate device configuration: the adapter's capabilities,
// the D3DCREATE_* behaviour flags the device would be created with, and the back
// buffer format. Returns true when the program can run on that configuration.
typedef bool (*AcceptDeviceCallback)(const D3DCAPS8* pCaps, DWORD dwBehaviorFlags,
                                     D3DFORMAT format);

// The engine's log. Each call writes one line to the process's standard error (when
// it has one), to the debugger output and at the end of the file "quarn.log" in the
// working directory, which the first line of all makes; a run that logs nothing writes no
// file. The file is kept for a user to read: the run's part starts with its local date
// and time, a line repeated without a break is written once and then the count of its
// repeats (when another line comes, or at qD3DManager::Shutdown), and it stops growing at
// 1 MiB with a last line saying so. The other two outputs get every line as it comes.
class QUARN_API qEngineManager {
public:
    // Writes the message as it stands.
    void Write(const char* message) const;
    // Writes the message, the code in hexadecimal and, where the engine knows it, the
    // code's Direct3D error name, on one line: "Game_Main: clear failed\n" with
    // D3DERR_INVALIDCALL gives "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL".
    void Error(const char* message, long code) const;
};

// Owns the Direct3D 8 object and the one device; pDev points to the device from a
// true Init until Shutdown and is null otherwise.
class QUARN_API qD3DManager {
public:
    qD3DManager();
    // Releases whatever is still held, in every state.
    ~qD3DManager();
    qD3DManager(const qD3DManager&) = delete;
    qD3DManager& operator=(const qD3DManager&) = delete;

    // Creates a device for hWnd, the program's full-screen popup window.
    //   hInstance         not needed by Direct3D 8; taken for the caller's symmetry
    //   width, height     size of the full-screen display mode and its back buffer
    //   colourBits        colour depth of the display mode: 16 (R5G6B5, else X1R5G5B5)
    //                     or 32 (X8R8G8B8)
    //   depthBits         depth of the depth buffer: 16 (D16, else D15S1), 24 (D24X8,
    //                     D24S8, D24X4S4) or 32 (D32); 0 for none
    //   adapter           adapter ordinal, 0 for the default adapter
    //   windowed          false: full screen, with the fallback below; true: windowed
    //   vsync             false: present at once; true: wait for the vertical retrace
    //   acceptDevice      asked for each candidate that Direct3D's checks pass, with the
    //                     adapter's capabilities, the vertex processing flag and the
    //                     back buffer format; null accepts every candidate
    // The full-screen mode of the asked size and depth is tried first, vertex processing
    // from hardware to mixed to software; the first accepted candidate that creates wins.
    // When the adapter has no such mode, or none of its candidates creates, a windowed
    // device on the same window follows, in the desktop's format. Its back buffer is the
    // window's client area, that is the whole screen, not width x height: a smaller one
    // would be stretched over the window when presented, and rendered at a resolution
    // that is not the screen's. A picture drawn for width:height is then stretched to the
    // screen's shape. The fallback is silent; a failing Init logs one line naming the failing
    // step, the configuration and the code, and returns false with pDev null.
    bool Init(HWND hWnd, HINSTANCE hInstance, uint32_t width, uint16_t height,
              uint32_t colourBits, uint32_t depthBits, uint32_t adapter, bool windowed,
              bool vsync, AcceptDeviceCallback acceptDevice);
    // Releases the device and the Direct3D object and unloads d3d8.dll, and writes the
    // log file's count of a repeated line; true when the device's last reference went. A device
    // still referenced elsewhere (a texture not released, say) is logged, and d3d8.dll then
    // stays loaded for what still uses it.
    bool Shutdown();

private:
    struct State;
    State* m_pState;
};

// Loads BMP files into managed textures of the current device and binds them.
class QUARN_API qD3DTextureManager {
public:
    // What LoadFromFile returns when the file cannot be loaded; never the handle of a
    // texture. BindTexture accepts it and binds nothing.
    static constexpr uint16_t InvalidHandle = 0xFFFF;

    qD3DTextureManager();
    // Releases the textures still held. Each texture keeps its device alive, so this
    // is safe whether or not the device's manager has shut down.
    ~qD3DTextureManager();
    qD3DTextureManager(const qD3DTextureManager&) = delete;
    qD3DTextureManager& operator=(const qD3DTextureManager&) = delete;

    // Reads the BMP file (a relative name is taken from the current directory) into a
    // managed texture with one level, in the best format the device takes (A8R8G8B8,
    // X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5), resampled to a size the device's texture
    // capabilities allow. Returns the new texture's handle, handed out from 0 upwards,
    // or InvalidHandle after one log line naming the file and the reason.
    uint16_t LoadFromFile(const char* fileName);
    // Binds the handle's texture to the stage and leaves the stage's states as they are;
    // false, binding nothing, for a handle that names no texture or without a device.
    bool BindTexture(uint16_t handle, int stage);
    // Leaves the stage without a texture.
    void UnbindTexture(int stage);
    // Releases every texture; their handles name nothing afterwards, and the next
    // LoadFromFile starts again from 0.
    void ReleaseTextureHandles();

private:
    struct State;
    State* m_pState;
};

extern QUARN_API qEngineManager EM;
extern QUARN_API IDirect3DDevice8* pDev;
