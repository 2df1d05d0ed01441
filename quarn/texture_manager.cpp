// qD3DTextureManager: BMP files into managed textures of the current device, named by
// 16-bit handles. A file goes into its texture in one pass: its headers first, then its
// rows a piece at a time, each decoded straight into the locked texture, or into a
// resampler that writes the texture's rows as their source rows arrive. Nothing of the
// size of the image is held beside the texture. Each step of a load returns its failure,
// and the load writes the one log line.
#include "platform/quarn.h"
#include "quarn/bmp/bmp_reader.h"
#include "quarn/core/file_bytes.h"
#include "quarn/core/handle_table.h"
#include "quarn/core/joined_text.h"
#include "quarn/core/resample.h"
#include "quarn/core/size.h"
#include "quarn/core/texel_format.h"
#include "quarn/core/texture_fit.h"
#include "quarn/d3d_formats.h"

#include <span>
#include <string>
#include <vector>

static_assert(qD3DTextureManager::InvalidHandle ==
              quarn::HandleTable<IDirect3DTexture8*>::InvalidHandle);

namespace {

// The best texture format of a device, which depends only on its adapter, its device type
// and the display format: asked at the first load on such a device and kept for the loads
// after it, which then make two cheap queries of the device instead of a format check per
// candidate format.
struct DeviceTextureFormat {
    UINT adapter = 0;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    D3DFORMAT displayFormat = D3DFMT_UNKNOWN;
    quarn::Format format = quarn::Format::Unknown;
};

} // namespace

struct qD3DTextureManager::State {
    quarn::HandleTable<IDirect3DTexture8*> textures;
    DeviceTextureFormat format; // Unknown until a load has asked
};

namespace {

// A BMP of the largest image the reader accepts at four bytes a pixel, with a mebibyte
// to spare for its headers, colour table and padding.
constexpr size_t MaxFileBytes = size_t{quarn::MaxImagePixels} * 4 + (size_t{1} << 20);

// The path that Windows makes of the name, against the current directory: where a file
// that cannot be opened was looked for. The name itself if it has none, as when the full
// path would reach MAX_PATH characters, which the ANSI call refuses.
std::string FullPathName(const char* fileName) {
    char path[MAX_PATH];
    const DWORD length = GetFullPathNameA(fileName, MAX_PATH, path, nullptr);
    if (length == 0 || length >= MAX_PATH) {
        return fileName;
    }
    return std::string(path, length);
}

// Why a file did not become a texture: the reason for the log line and, when a device call
// failed, that call's code, which the line gives too.
struct LoadFailure {
    std::string reason;
    HRESULT code = S_OK;
};

// True when the call succeeded; otherwise the failure names the call, with its code.
bool Succeeded(HRESULT hr, const char* call, LoadFailure& failure) {
    if (SUCCEEDED(hr)) {
        return true;
    }
    failure.reason = quarn::JoinText({call, " failed"});
    failure.code = hr;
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

// The best texture format that the current device supports in its display mode, as
// `known` holds it or, for another adapter, device type or display format, as the device
// answers, kept in `known`; Unknown with the failure.
quarn::Format TextureFormat(DeviceTextureFormat& known, LoadFailure& failure) {
    D3DDEVICE_CREATION_PARAMETERS creation{};
    D3DDISPLAYMODE mode{};
    if (!Succeeded(pDev->GetCreationParameters(&creation), "GetCreationParameters", failure) ||
        !Succeeded(pDev->GetDisplayMode(&mode), "GetDisplayMode", failure)) {
        return quarn::Format::Unknown;
    }
    if (known.adapter == creation.AdapterOrdinal && known.deviceType == creation.DeviceType &&
        known.displayFormat == mode.Format && known.format != quarn::Format::Unknown) {
        return known.format;
    }
    IDirect3D8* pD3D = nullptr;
    if (!Succeeded(pDev->GetDirect3D(&pD3D), "GetDirect3D", failure)) {
        return quarn::Format::Unknown;
    }
    const quarn::Format format = quarn::ChooseTextureFormat([&](quarn::Format candidate) {
        return SUCCEEDED(pD3D->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType,
                                                 mode.Format, 0, D3DRTYPE_TEXTURE,
                                                 quarn::ToD3dFormat(candidate)));
    });
    pD3D->Release();
    if (format == quarn::Format::Unknown) {
        failure.reason = "the device supports none of the engine's texture formats";
    }
    known = {creation.AdapterOrdinal, creation.DeviceType, mode.Format, format};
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
// size is not the image's; false with the failure, the reader's before the unlock's.
bool FillTexture(IDirect3DTexture8* pTexture, quarn::BmpReader& reader, quarn::Size size,
                 quarn::Format format, LoadFailure& failure) {
    D3DLOCKED_RECT locked{};
    if (!Succeeded(pTexture->LockRect(0, &locked, nullptr, 0), "LockRect", failure)) {
        return false;
    }
    LockedTextureRows rows(locked, format, size);
    const quarn::Size imageSize{reader.Width(), reader.Height()};
    bool read = false;
    if (imageSize == size) {
        read = reader.ReadRows(rows, failure.reason);
    } else {
        quarn::Resampler resampler(imageSize, size, rows);
        read = reader.ReadRows(resampler, failure.reason);
    }
    const HRESULT unlocked = pTexture->UnlockRect(0);
    return read && Succeeded(unlocked, "UnlockRect", failure);
}

// The file's image in a new managed texture of the current device, or null with the
// failure. The device's texture format is taken from `known`, or learnt into it.
IDirect3DTexture8* TextureFromFile(const char* fileName, DeviceTextureFormat& known,
                                   LoadFailure& failure) {
    if (pDev == nullptr) {
        failure.reason = "no device to load it into";
        return nullptr;
    }
    quarn::FileBytes file;
    const quarn::OpenResult opened = file.Open(fileName, MaxFileBytes, failure.reason);
    if (opened == quarn::OpenResult::CannotBeOpened) {
        failure.reason += " as " + FullPathName(fileName);
    }
    quarn::BmpReader reader(file);
    if (opened != quarn::OpenResult::Opened || !reader.ReadHeaders(failure.reason)) {
        return nullptr;
    }

    D3DCAPS8 caps{};
    if (!Succeeded(pDev->GetDeviceCaps(&caps), "GetDeviceCaps", failure)) {
        return nullptr;
    }
    const quarn::Size size =
        quarn::FitTextureSize({reader.Width(), reader.Height()}, TextureCapsOf(caps));
    const quarn::Format format = TextureFormat(known, failure);
    if (format == quarn::Format::Unknown) {
        return nullptr;
    }

    IDirect3DTexture8* pTexture = nullptr;
    if (!Succeeded(pDev->CreateTexture(size.width, size.height, 1, 0,
                                       quarn::ToD3dFormat(format), D3DPOOL_MANAGED, &pTexture),
                   "CreateTexture", failure)) {
        return nullptr;
    }
    if (!FillTexture(pTexture, reader, size, format, failure)) {
        pTexture->Release();
        return nullptr;
    }
    return pTexture;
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
    LoadFailure failure;
    IDirect3DTexture8* pTexture = TextureFromFile(fileName, m_pState->format, failure);
    uint16_t handle = InvalidHandle;
    if (pTexture != nullptr) {
        handle = m_pState->textures.Add(pTexture);
        if (handle == InvalidHandle) {
            pTexture->Release();
            failure.reason = "no texture handle is free";
        }
    }
    if (handle == InvalidHandle) {
        const std::string line = quarn::JoinText(
            {"qD3DTextureManager::LoadFromFile: \"", fileName, "\": ", failure.reason, "\n"});
        if (FAILED(failure.code)) {
            EM.Error(line.c_str(), failure.code);
        } else {
            EM.Write(line.c_str());
        }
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
