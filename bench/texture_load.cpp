// texture_load.exe quarn|stb FILE: loads the BMP file once into one managed texture of the
// demo's device (full screen, 800x600 in 16-bit colour), either through the engine's
// LoadFromFile or as a user would without it: stb_image reads the file, stb_image_resize
// scales it when the device's caps do not allow a texture of its size, and a plain loop
// fills an A8R8G8B8 texture row by row. Prints the load's time in seconds and how far the
// process's peak working set rose above its working set before the load, in bytes:
//   quarn 0.183042 72617984
// Exit code 0 when the load worked. bench/wine_texture_load.py runs it under Wine, the
// two ways in turn, and sets the figures beside each other.
#include "bench/demo_device.h"
#include "bench/stb_upload.h"

#include <cstdio>
#include <cstring>
#include <psapi.h>

namespace {

bool LoadWithQuarn(qD3DTextureManager& textures, const char* path) {
    return textures.LoadFromFile(path) != qD3DTextureManager::InvalidHandle;
}

PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

} // namespace

int main(int argc, char** argv) {
    const bool quarn = argc == 3 && std::strcmp(argv[1], "quarn") == 0;
    if (argc != 3 || (!quarn && std::strcmp(argv[1], "stb") != 0)) {
        std::fprintf(stderr, "usage: texture_load.exe quarn|stb FILE\n");
        return 2;
    }
    qD3DManager manager;
    qD3DTextureManager textures;
    const HWND hWnd = OpenDemoDevice(manager, "TextureLoadClass");
    if (hWnd == nullptr) {
        return 1;
    }

    IDirect3DTexture8* pTexture = nullptr;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    const PROCESS_MEMORY_COUNTERS before = Memory();
    QueryPerformanceCounter(&start);
    const bool loaded = quarn ? LoadWithQuarn(textures, argv[2])
                              : LoadWithStb(argv[2], D3DFMT_A8R8G8B8, &pTexture);
    QueryPerformanceCounter(&end);
    const PROCESS_MEMORY_COUNTERS after = Memory();

    if (loaded) {
        std::printf(
            "%s %.6f %llu\n", argv[1],
            double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart),
            static_cast<unsigned long long>(after.PeakWorkingSetSize - before.WorkingSetSize));
    }
    if (pTexture != nullptr) {
        pTexture->Release();
    }
    textures.ReleaseTextureHandles();
    manager.Shutdown();
    DestroyWindow(hWnd);
    return loaded ? 0 : 1;
}
