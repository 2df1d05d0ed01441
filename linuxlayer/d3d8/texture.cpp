// The model's texture: one level of texels in rows at a pitch that may be padded, locked
// whole. Every byte beyond the texels, the rows' padding and as much again after the last
// row, holds a guard value, so that rows written at a wrong step show at UnlockRect; and
// the texels locked read-only are kept, so that a write through such a lock shows too.
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/d3d8/model_call.h"
#include "linuxlayer/d3d8/model_objects.h"
#include "linuxlayer/d3d8/value_names.h"

namespace layer {
namespace {

constexpr uint8_t Guard = 0xA5;
// What a texel holds before anything is written into it.
constexpr uint8_t Unwritten = 0xCD;

// Rows start on 4-byte boundaries, as in Wine's d3d8 and the drivers of Windows.
constexpr UINT RowAlignment = 4;

UINT AlignedRow(UINT bytes) {
    return (bytes + RowAlignment - 1) / RowAlignment * RowAlignment;
}

} // namespace

TextureModel::TextureModel(std::string name, DeviceModel& device, UINT width, UINT height,
                           D3DFORMAT format, D3DPOOL pool)
    : ModelObject(std::move(name)), m_device(device), m_width(width), m_height(height),
      m_format(format), m_pool(pool), m_rowBytes(width * TexelBytes(format)),
      m_pitch(AlignedRow(m_rowBytes) + static_cast<UINT>(D3d().pitchPadding)),
      m_bytes(size_t{2} * m_pitch * height, Guard) {
    for (UINT y = 0; y < m_height; ++y) {
        std::fill_n(m_bytes.begin() + size_t{y} * m_pitch, m_rowBytes, Unwritten);
    }
    m_device.Hold();
}

TextureRecord TextureModel::Record() const {
    TextureRecord record{m_width, m_height, m_format, m_pool, {}};
    const UINT bytes = TexelBytes(m_format);
    for (UINT y = 0; y < m_height; ++y) {
        for (UINT x = 0; x < m_width; ++x) {
            const uint8_t* texel = &m_bytes[size_t{y} * m_pitch + size_t{x} * bytes];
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
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        const bool texel = i < size_t{m_pitch} * m_height && i % m_pitch < m_rowBytes;
        if (!texel && m_bytes[i] != Guard) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

void TextureModel::CheckWrites() const {
    const long overwritten = FirstOverwrittenGuard();
    if (overwritten >= 0) {
        ReportModelError(Name() + " written outside its texels, at byte " +
                         std::to_string(overwritten) + " of rows " + std::to_string(m_pitch) +
                         " bytes apart");
    }
    if (m_readOnly && m_bytes != m_readOnlyBytes) {
        ReportModelError(Name() + " written through a read-only lock");
    }
}

void TextureModel::FinalRelease() {
    if (m_locked) {
        ReportModelError(Name() + " released while locked");
    }
    m_device.Drop();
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
        pLockedRect->pBits = m_bytes.data();
        m_locked = true;
        m_readOnly = (Flags & D3DLOCK_READONLY) != 0;
        if (m_readOnly) {
            m_readOnlyBytes = m_bytes;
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
