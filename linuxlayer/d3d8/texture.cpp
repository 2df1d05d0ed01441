// The model's texture: one level of texels in rows at a pitch that may be padded, locked
// whole. The rows' padding and a tail after the last row, a row or a page long, hold a
// guard value, so that rows written at a wrong step show at UnlockRect without a pass over
// the texels themselves; and the texels locked read-only are kept, so that a write through
// such a lock shows too. A released texture's texels stay for the tests to read, as far as
// the model's bound on released textures lets them.
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/d3d8/model_call.h"
#include "linuxlayer/d3d8/model_objects.h"
#include "linuxlayer/d3d8/value_names.h"

#include <algorithm>
#include <cstring>

namespace layer {
namespace {

constexpr uint8_t Guard = 0xA5;
// What a texel holds before anything is written into it.
constexpr uint8_t Unwritten = 0xCD;

// Rows start on 4-byte boundaries, as in Wine's d3d8 and the drivers of Windows.
constexpr UINT RowAlignment = 4;
// The least guard after the last row: a row that a wrong step moves past the end lands
// in it unless it moves more than this, which AddressSanitizer's build then sees.
constexpr size_t TailGuardBytes = 4096;

UINT AlignedRow(UINT bytes) {
    return (bytes + RowAlignment - 1) / RowAlignment * RowAlignment;
}

// The offset of the first of `count` bytes that is not the guard, or `count`.
size_t FirstNotGuard(const uint8_t* bytes, size_t count) {
    return static_cast<size_t>(
        std::find_if(bytes, bytes + count, [](uint8_t byte) { return byte != Guard; }) - bytes);
}

} // namespace

TextureModel::TextureModel(std::string name, DeviceModel& device, UINT width, UINT height,
                           D3DFORMAT format, D3DPOOL pool)
    : ModelObject(std::move(name)), m_device(device), m_width(width), m_height(height),
      m_format(format), m_pool(pool), m_rowBytes(width * TexelBytes(format)),
      m_pitch(AlignedRow(m_rowBytes) + static_cast<UINT>(D3d().pitchPadding)),
      m_storageBytes(size_t{m_pitch} * height + std::max<size_t>(TailGuardBytes, m_pitch)),
      m_bytes(std::make_unique_for_overwrite<uint8_t[]>(m_storageBytes)) {
    // Each byte written once, the texels being most of them.
    uint8_t* const bytes = m_bytes.get();
    if (m_rowBytes == m_pitch) {
        std::memset(bytes, Unwritten, size_t{m_pitch} * m_height);
    } else {
        for (UINT y = 0; y < m_height; ++y) {
            std::memset(bytes + size_t{y} * m_pitch, Unwritten, m_rowBytes);
            std::memset(bytes + size_t{y} * m_pitch + m_rowBytes, Guard, m_pitch - m_rowBytes);
        }
    }
    const size_t rows = size_t{m_pitch} * m_height;
    std::memset(bytes + rows, Guard, m_storageBytes - rows);
    m_device.Hold();
}

TextureRecord TextureModel::Record() const {
    TextureRecord record{m_width, m_height, m_format, m_pool, {}};
    if (m_texelsGone) {
        ReportModelError(Name() + " read after its release, when the model no longer keeps " +
                         "its texels");
        return record;
    }
    const UINT bytes = TexelBytes(m_format);
    for (UINT y = 0; y < m_height; ++y) {
        for (UINT x = 0; x < m_width; ++x) {
            const uint8_t* texel = m_bytes.get() + size_t{y} * m_pitch + size_t{x} * bytes;
            uint32_t value = 0;
            for (UINT i = 0; i < bytes; ++i) {
                value |= uint32_t{texel[i]} << (8 * i);
            }
            record.texels.push_back(value);
        }
    }
    return record;
}

TextureRecord Texture(const std::string& texture) {
    const auto* found = dynamic_cast<const TextureModel*>(FindObject(texture));
    return found != nullptr ? found->Record() : TextureRecord{};
}

long TextureModel::FirstOverwrittenGuard() const {
    const uint8_t* const bytes = m_bytes.get();
    for (UINT y = 0; y < m_height; ++y) {
        const size_t padding = size_t{y} * m_pitch + m_rowBytes;
        const size_t at = FirstNotGuard(bytes + padding, m_pitch - m_rowBytes);
        if (at < m_pitch - m_rowBytes) {
            return static_cast<long>(padding + at);
        }
    }
    const size_t tail = size_t{m_pitch} * m_height;
    const size_t at = FirstNotGuard(bytes + tail, m_storageBytes - tail);
    return at < m_storageBytes - tail ? static_cast<long>(tail + at) : -1;
}

void TextureModel::CheckWrites() const {
    const long overwritten = FirstOverwrittenGuard();
    if (overwritten >= 0) {
        ReportModelError(Name() + " written outside its texels, at byte " +
                         std::to_string(overwritten) + " of rows " + std::to_string(m_pitch) +
                         " bytes apart");
    }
    if (m_readOnly && std::memcmp(m_bytes.get(), m_readOnlyBytes.data(), m_storageBytes) != 0) {
        ReportModelError(Name() + " written through a read-only lock");
    }
}

void TextureModel::FinalRelease() {
    if (m_locked) {
        ReportModelError(Name() + " released while locked");
    }
    // The texels of the textures released last are kept, the oldest let go first.
    D3dState& state = D3dModel();
    state.releasedTextures.push_back(this);
    state.releasedTextureBytes += StorageBytes();
    while (state.releasedTextureBytes > ReleasedTextureBytes) {
        TextureModel* const oldest = state.releasedTextures.front();
        state.releasedTextures.pop_front();
        state.releasedTextureBytes -= oldest->StorageBytes();
        oldest->LetTexelsGo();
    }
    m_device.Drop();
}

void TextureModel::LetTexelsGo() {
    m_bytes.reset();
    m_storageBytes = 0;
    m_readOnlyBytes = {};
    m_texelsGone = true;
}

DWORD TextureModel::GetLevelCount() {
    const ModelCall call(D3dCall::GetLevelCount, this);
    const DWORD levels = call.Going() ? 1 : 0;
    return call.Give(
        levels, [&] { return Name(); }, [&] { return std::to_string(levels); });
}

// A texture of the default pool lives in video memory, which only a dynamic texture can
// lock.
HRESULT TextureModel::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                               DWORD Flags) {
    ModelCall call(D3dCall::LockRect, this);
    call.RefuseUnmodelled(pLockedRect == nullptr, "no record to fill");
    call.RefuseWhen(Level != 0 || pRect != nullptr || m_locked || m_pool == D3DPOOL_DEFAULT,
                    D3DERR_INVALIDCALL);
    if (call.Going()) {
        pLockedRect->Pitch = static_cast<INT>(m_pitch);
        pLockedRect->pBits = m_bytes.get();
        m_locked = true;
        m_readOnly = (Flags & D3DLOCK_READONLY) != 0;
        if (m_readOnly) {
            m_readOnlyBytes.assign(m_bytes.get(), m_bytes.get() + m_storageBytes);
        }
    }
    return call.Return(
        [&] {
            return Name() + ", " + std::to_string(Level) + ", " + Pointer(pRect) + ", " +
                   Hex(Flags);
        },
        [&] { return call.Going() ? ", pitch " + std::to_string(m_pitch) : ""; });
}

// The runtime refuses to unlock a level the texture does not have, and unlocks level 0
// whether or not it was locked; even an UnlockRect made to fail unlocks it.
HRESULT TextureModel::UnlockRect(UINT Level) {
    ModelCall call(D3dCall::UnlockRect, this);
    call.RefuseWhen(Level != 0, D3DERR_INVALIDCALL);
    if (Level == 0 && m_locked) {
        m_locked = false;
        CheckWrites();
        m_readOnly = false;
        m_readOnlyBytes.clear();
    }
    return call.Return([&] { return Name() + ", " + std::to_string(Level); });
}

} // namespace layer
