// qD3DTextureManager: BMP files into managed textures of the current device, named by
// 16-bit handles. A file goes into its texture in one pass: its headers first, then its
// rows a piece at a time, each decoded straight into the locked texture, or into a
// resampler that writes the texture's rows as their source rows arrive. Nothing of the
// size of the image is held beside the texture.
#include "platform/quarn.h"
#include "quarn/bmp/bmp_reader.h"
#include "quarn/core/file_bytes.h"
#include "quarn/core/handle_table.h"
#include "quarn/core/resample.h"
#include "quarn/core/texel_format.h"
#include "quarn/core/texture_fit.h"
#include "quarn/d3d_formats.h"

#include <span>
#include <string>
#include <vector>

static_assert(qD3DTextureManager::InvalidHandle ==
              quarn::HandleTable<IDirect3DTexture8*>::kInvalidHandle);

struct qD3DTextureManager::State {
    quarn::HandleTable<IDirect3DTexture8*> textures;
};

namespace {

// A BMP of the largest image the reader accepts at four bytes a pixel, with a mebibyte
// to spare for its headers, colour table and padding.
constexpr size_t kMaxFileBytes = size_t{quarn::kMaxImagePixels} * 4 + (size_t{1} << 20);

// The path that Windows makes of the name, against the current directory: where a file
// that cannot be opened was looked for. The name itself if it has none.
std::string FullPathName(const char* fileName) {
    std::string path(MAX_PATH, '\0');
    DWORD length = GetFullPathNameA(fileName, MAX_PATH, path.data(), nullptr);
    if (length >= MAX_PATH) { // the size it needs, for a longer path
        path.resize(length);
        length = GetFullPathNameA(fileName, length, path.data(), nullptr);
    }
    if (length == 0 || length >= path.size()) {
        return fileName;
    }
    path.resize(length);
    return path;
}

void LogLoadFailure(const char* fileName, const std::string& reason) {
    const std::string message =
        "qD3DTextureManager::LoadFromFile: \"" + std::string(fileName) + "\": " + reason + "\n";
    EM.Write(message.c_str());
}

// True when the call succeeded; otherwise logs it with its code.
bool Succeeded(HRESULT hr, const char* fileName, const char* call) {
    if (SUCCEEDED(hr)) {
        return true;
    }
    const std::string message = "qD3DTextureManager::LoadFromFile: \"" + std::string(fileName) +
                                "\": " + call + " failed\n";
    EM.Error(message.c_str(), hr);
    return false;
}

quarn::TextureCaps TextureCapsOf(const D3DCAPS8& caps) {
    quarn::TextureCaps textureCaps;
    textureCaps.powerOfTwo = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    textureCaps.squareOnly = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    textureCaps.maxWidth = caps.MaxTextureWidth;
    textureCaps.maxHeight = caps.MaxTextureHeight;
    textureCaps.maxAspectRatio = caps.MaxTextureAspectRatio;
    return textureCaps;
}

// The best texture format that the device supports in its current display mode, or
// Unknown after one log line.
quarn::Format DeviceTextureFormat(const char* fileName) {
    D3DDEVICE_CREATION_PARAMETERS creation{};
    D3DDISPLAYMODE mode{};
    IDirect3D8* pD3D = nullptr;
    if (!Succeeded(pDev->GetCreationParameters(&creation), fileName, "GetCreationParameters") ||
        !Succeeded(pDev->GetDisplayMode(&mode), fileName, "GetDisplayMode") ||
        !Succeeded(pDev->GetDirect3D(&pD3D), fileName, "GetDirect3D")) {
        return quarn::Format::Unknown;
    }
    const quarn::Format format = quarn::ChooseTextureFormat([&](quarn::Format candidate) {
        return SUCCEEDED(pD3D->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType,
                                                 mode.Format, 0, D3DRTYPE_TEXTURE,
                                                 quarn::ToD3dFormat(candidate)));
    });
    pD3D->Release();
    if (format == quarn::Format::Unknown) {
        LogLoadFailure(fileName, "the device supports none of the engine's texture formats");
    }
    return format;
}

// Rows of pixels converted into the locked top level of a texture, each at its pitch. An
// A8R8G8B8 row whose place is aligned for it is decoded in place; any other goes through
// one row of pixels and is converted.
class LockedTextureRows final : public quarn::RowSink {
public:
    LockedTextureRows(const D3DLOCKED_RECT& locked, quarn::Format format, quarn::Size size)
        : m_bits(static_cast<uint8_t*>(locked.pBits)), m_pitch(locked.Pitch), m_format(format),
          m_size(size),
          m_inPlace(format == quarn::Format::A8R8G8B8 &&
                    reinterpret_cast<uintptr_t>(m_bits) % 4 == 0 && m_pitch % 4 == 0),
          m_pixels(m_inPlace ? 0 : size.width) {}

    uint32_t* BeginRow(uint32_t y) override {
        return m_inPlace ? reinterpret_cast<uint32_t*>(Row(y)) : m_pixels.data();
    }
    void EndRow(uint32_t y) override {
        if (!m_inPlace) {
            quarn::ConvertRow(m_pixels, m_format, Row(y));
        }
    }
    void MakeOpaque() override {
        for (uint32_t y = 0; y < m_size.height; ++y) {
            quarn::MakeRowOpaque(Row(y), m_size.width, m_format);
        }
    }

private:
    uint8_t* Row(uint32_t y) const { return m_bits + ptrdiff_t{m_pitch} * y; }

    uint8_t* m_bits;
    INT m_pitch;
    quarn::Format m_format;
    quarn::Size m_size;
    bool m_inPlace;
    std::vector<uint32_t> m_pixels;
};

// Reads the rows into the texture's top level, through a resampler when the texture's
// size is not the image's; false after one log line.
bool FillTexture(IDirect3DTexture8* pTexture, quarn::BmpReader& reader, quarn::Size size,
                 quarn::Format format, const char* fileName) {
    D3DLOCKED_RECT locked{};
    if (!Succeeded(pTexture->LockRect(0, &locked, nullptr, 0), fileName, "LockRect")) {
        return false;
    }
    LockedTextureRows rows(locked, format, size);
    const quarn::Size imageSize{reader.Width(), reader.Height()};
    std::string reason;
    bool read = false;
    if (imageSize == size) {
        read = reader.ReadRows(rows, reason);
    } else {
        quarn::Resampler resampler(imageSize, size, rows);
        read = reader.ReadRows(resampler, reason);
    }
    const HRESULT unlocked = pTexture->UnlockRect(0);
    if (!read) {
        LogLoadFailure(fileName, reason);
        return false;
    }
    return Succeeded(unlocked, fileName, "UnlockRect");
}

} // namespace

qD3DTextureManager::qD3DTextureManager() : m_pState(new State) {}

qD3DTextureManager::~qD3DTextureManager() {
    ReleaseTextureHandles();
    delete m_pState;
}

uint16_t qD3DTextureManager::LoadFromFile(const char* fileName) {
    if (fileName == nullptr) {
        EM.Write("qD3DTextureManager::LoadFromFile: no file name\n");
        return InvalidHandle;
    }
    if (pDev == nullptr) {
        LogLoadFailure(fileName, "no device to load it into");
        return InvalidHandle;
    }
    quarn::FileBytes file;
    quarn::BmpReader reader(file);
    std::string reason;
    if (!file.Open(fileName, kMaxFileBytes, reason) || !reader.ReadHeaders(reason)) {
        if (reason == quarn::kCannotBeOpened) {
            reason += " as " + FullPathName(fileName);
        }
        LogLoadFailure(fileName, reason);
        return InvalidHandle;
    }

    D3DCAPS8 caps{};
    if (!Succeeded(pDev->GetDeviceCaps(&caps), fileName, "GetDeviceCaps")) {
        return InvalidHandle;
    }
    const quarn::Size size =
        quarn::FitTextureSize({reader.Width(), reader.Height()}, TextureCapsOf(caps));
    const quarn::Format format = DeviceTextureFormat(fileName);
    if (format == quarn::Format::Unknown) {
        return InvalidHandle;
    }

    IDirect3DTexture8* pTexture = nullptr;
    if (!Succeeded(pDev->CreateTexture(size.width, size.height, 1, 0,
                                       quarn::ToD3dFormat(format), D3DPOOL_MANAGED, &pTexture),
                   fileName, "CreateTexture")) {
        return InvalidHandle;
    }
    if (!FillTexture(pTexture, reader, size, format, fileName)) {
        pTexture->Release();
        return InvalidHandle;
    }
    const uint16_t handle = m_pState->textures.Add(pTexture);
    if (handle == InvalidHandle) {
        pTexture->Release();
        LogLoadFailure(fileName, "no texture handle is free");
    }
    return handle;
}

bool qD3DTextureManager::BindTexture(uint16_t handle, int stage) {
    IDirect3DTexture8* const* ppTexture = m_pState->textures.Find(handle);
    if (ppTexture == nullptr || pDev == nullptr || stage < 0) {
        return false;
    }
    const HRESULT hr = pDev->SetTexture(static_cast<DWORD>(stage), *ppTexture);
    if (FAILED(hr)) {
        EM.Error("qD3DTextureManager::BindTexture: SetTexture failed\n", hr);
        return false;
    }
    return true;
}

void qD3DTextureManager::UnbindTexture(int stage) {
    if (pDev == nullptr || stage < 0) {
        return;
    }
    const HRESULT hr = pDev->SetTexture(static_cast<DWORD>(stage), nullptr);
    if (FAILED(hr)) {
        EM.Error("qD3DTextureManager::UnbindTexture: SetTexture failed\n", hr);
    }
}

void qD3DTextureManager::ReleaseTextureHandles() {
    // A texture keeps its device alive, so this is safe even after the device's
    // manager has shut down.
    m_pState->textures.Clear([](IDirect3DTexture8* pTexture) { pTexture->Release(); });
}
