// texture_load_steps.exe quarn|stb FILE: one texture load into a managed A8R8G8B8 texture of
// the demo's device, timed step by step in one fresh process, so that the costs of a small
// load can be put where they arise. "quarn" takes the engine's own steps with its own code
// (the file opened and read through FileBytes, the headers, the caps, the check of the
// texture formats that the first load on a device makes, the texture made and locked, the
// rows decoded straight into it); "stb" takes the peer's (stb_image's read and
// decode, the same texture, the plain upload). Prints each step's microseconds:
//   quarn open 25.1 headers 3.0 caps 2.2 format 30.0 create 48.0 lock 920.3 rows 40.2 ...
// bench/wine_texture_steps.py runs it under Wine the two ways in turn and gives the medians.
#include "bench/demo_device.h"
#include "quarn/bmp/bmp_reader.h"
#include "quarn/core/file_bytes.h"
#include "quarn/core/texel_format.h"
#include "quarn/d3d_formats.h"

#include <cstdio>
#include <cstring>
#include <stb_image.h>
#include <string>

namespace {

// The steps' names and their times, each taken from the end of the one before.
class StepClock {
public:
    StepClock() {
        QueryPerformanceFrequency(&m_frequency);
        QueryPerformanceCounter(&m_last);
    }
    void Step(const char* name) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        m_line += std::string(" ") + name + " ";
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f",
                      1e6 * double(now.QuadPart - m_last.QuadPart) /
                          double(m_frequency.QuadPart));
        m_line += figure;
        m_last = now;
    }
    const std::string& Line() const { return m_line; }

private:
    LARGE_INTEGER m_frequency;
    LARGE_INTEGER m_last;
    std::string m_line;
};

// Rows decoded in place into the locked A8R8G8B8 texture, as the engine's sink does.
class LockedRows final : public quarn::RowSink {
public:
    explicit LockedRows(const D3DLOCKED_RECT& locked)
        : m_bits(static_cast<uint8_t*>(locked.pBits)), m_pitch(locked.Pitch) {}
    uint32_t* BeginRow(uint32_t y) override {
        return reinterpret_cast<uint32_t*>(m_bits + ptrdiff_t{m_pitch} * y);
    }
    void EndRow(uint32_t) override {}
    void MakeOpaque() override {}

private:
    uint8_t* m_bits;
    INT m_pitch;
};

bool Created(UINT width, UINT height, IDirect3DTexture8** ppTexture) {
    return SUCCEEDED(
        pDev->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, ppTexture));
}

bool EngineSteps(const char* path, StepClock& clock, IDirect3DTexture8** ppTexture) {
    std::string reason;
    quarn::FileBytes file;
    if (file.Open(path, size_t{1} << 30, reason) != quarn::OpenResult::Opened) {
        return false;
    }
    clock.Step("open");
    quarn::BmpReader reader(file);
    if (!reader.ReadHeaders(reason)) {
        return false;
    }
    clock.Step("headers");
    D3DCAPS8 caps{};
    if (FAILED(pDev->GetDeviceCaps(&caps))) {
        return false;
    }
    clock.Step("caps");
    D3DDEVICE_CREATION_PARAMETERS creation{};
    D3DDISPLAYMODE mode{};
    IDirect3D8* pD3D = nullptr;
    if (FAILED(pDev->GetCreationParameters(&creation)) || FAILED(pDev->GetDisplayMode(&mode)) ||
        FAILED(pDev->GetDirect3D(&pD3D))) {
        return false;
    }
    const quarn::Format format = quarn::ChooseTextureFormat([&](quarn::Format candidate) {
        return SUCCEEDED(pD3D->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType,
                                                 mode.Format, 0, D3DRTYPE_TEXTURE,
                                                 quarn::ToD3dFormat(candidate)));
    });
    pD3D->Release();
    // The rows go in as A8R8G8B8, the format that Wine's adapters give first.
    if (format != quarn::Format::A8R8G8B8) {
        return false;
    }
    clock.Step("format");
    if (!Created(reader.Width(), reader.Height(), ppTexture)) {
        return false;
    }
    clock.Step("create");
    D3DLOCKED_RECT locked{};
    if (FAILED((*ppTexture)->LockRect(0, &locked, nullptr, 0))) {
        return false;
    }
    clock.Step("lock");
    LockedRows rows(locked);
    const bool read = reader.ReadRows(rows, reason);
    clock.Step("rows");
    const bool unlocked = SUCCEEDED((*ppTexture)->UnlockRect(0));
    clock.Step("unlock");
    return read && unlocked;
}

bool PeerSteps(const char* path, StepClock& clock, IDirect3DTexture8** ppTexture) {
    D3DCAPS8 caps{};
    if (FAILED(pDev->GetDeviceCaps(&caps))) {
        return false;
    }
    clock.Step("caps");
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load(path, &width, &height, &channels, 4);
    if (rgba == nullptr) {
        return false;
    }
    clock.Step("decode");
    D3DLOCKED_RECT locked{};
    bool loaded = Created(width, height, ppTexture);
    clock.Step("create");
    loaded = loaded && SUCCEEDED((*ppTexture)->LockRect(0, &locked, nullptr, 0));
    clock.Step("lock");
    for (int y = 0; loaded && y < height; ++y) {
        const stbi_uc* in = rgba + size_t(y) * width * 4;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                                size_t(y) * locked.Pitch);
        for (int x = 0; x < width; ++x, in += 4) {
            out[x] =
                uint32_t{in[3]} << 24 | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
        }
    }
    clock.Step("rows");
    loaded = loaded && SUCCEEDED((*ppTexture)->UnlockRect(0));
    clock.Step("unlock");
    stbi_image_free(rgba);
    return loaded;
}

} // namespace

int main(int argc, char** argv) {
    const bool quarn = argc == 3 && std::strcmp(argv[1], "quarn") == 0;
    if (argc != 3 || (!quarn && std::strcmp(argv[1], "stb") != 0)) {
        std::fprintf(stderr, "usage: texture_load_steps.exe quarn|stb FILE\n");
        return 2;
    }
    qD3DManager manager;
    const HWND hWnd = OpenDemoDevice(manager, "TextureStepsClass");
    if (hWnd == nullptr) {
        return 1;
    }
    IDirect3DTexture8* pTexture = nullptr;
    StepClock clock;
    const bool loaded =
        quarn ? EngineSteps(argv[2], clock, &pTexture) : PeerSteps(argv[2], clock, &pTexture);
    if (loaded) {
        std::printf("%s%s\n", argv[1], clock.Line().c_str());
    }
    if (pTexture != nullptr) {
        pTexture->Release();
    }
    manager.Shutdown();
    DestroyWindow(hWnd);
    return loaded ? 0 : 1;
}
