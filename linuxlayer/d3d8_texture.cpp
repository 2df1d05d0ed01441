// The model's texture: one level of texels in rows at a pitch that may be padded, locked
// whole. Every byte beyond the texels, the rows' padding and as much again after the last
// row, holds a guard value, so that rows written at a wrong step show at UnlockRect.
#include "linuxlayer/d3d8_names.h"
#include "linuxlayer/d3d8_objects.h"
#include "linuxlayer/event_log.h"
#include "linuxlayer/model_errors.h"

namespace layer {
namespace {

constexpr uint8_t Guard = 0xA5;
// What a texel holds before anything is written into it.
constexpr uint8_t Unwritten = 0xCD;

} // namespace

TextureModel::TextureModel(std::string name, DeviceModel& device, UINT width, UINT height,
                           D3DFORMAT format, D3DPOOL pool)
    : ModelObject(std::move(name)), m_device(device), m_width(width), m_height(height),
      m_format(format), m_pool(pool), m_rowBytes(width * TexelBytes(format)),
      m_pitch(m_rowBytes + static_cast<UINT>(D3d().pitchPadding)),
      m_bytes(size_t{2} * m_pitch * height, Guard) {
    for (UINT y = 0; y < m_height; ++y)
        std::fill_n(m_bytes.begin() + size_t{y} * m_pitch, m_rowBytes, Unwritten);
    m_device.Hold();
}

TextureRecord TextureModel::Record() const {
    TextureRecord record{m_width, m_height, m_format, m_pool, {}};
    const UINT bytes = TexelBytes(m_format);
    for (UINT y = 0; y < m_height; ++y) {
        for (UINT x = 0; x < m_width; ++x) {
            const uint8_t* texel = &m_bytes[size_t{y} * m_pitch + size_t{x} * bytes];
            uint32_t value = 0;
            for (UINT i = 0; i < bytes; ++i)
                value |= uint32_t{texel[i]} << (8 * i);
            record.texels.push_back(value);
        }
    }
    return record;
}

long TextureModel::FirstOverwrittenGuard() const {
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        const bool texel = i < size_t{m_pitch} * m_height && i % m_pitch < m_rowBytes;
        if (!texel && m_bytes[i] != Guard)
            return static_cast<long>(i);
    }
    return -1;
}

void TextureModel::FinalRelease() {
    if (m_locked)
        ReportModelError(Name() + " released while locked");
    m_device.Drop();
}

HRESULT TextureModel::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                               DWORD Flags) {
    HRESULT hr = EnterCall(D3dCall::LockRect, this);
    if (SUCCEEDED(hr) && (Level != 0 || pLockedRect == nullptr || pRect != nullptr || m_locked))
        hr = D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) {
        pLockedRect->Pitch = static_cast<INT>(m_pitch);
        pLockedRect->pBits = m_bytes.data();
        m_locked = true;
    }
    Log("LockRect(" + Name() + ", " + std::to_string(Level) + ", " + Pointer(pRect) + ", " +
        Hex(Flags) + ") -> " + Result(hr) +
        (SUCCEEDED(hr) ? ", pitch " + std::to_string(m_pitch) : ""));
    return LeaveCall(D3dCall::LockRect, hr);
}

// The platform's one reason to refuse an unlock is a texture that is not locked, so even
// an UnlockRect made to fail leaves the texture unlocked.
HRESULT TextureModel::UnlockRect(UINT Level) {
    HRESULT hr = EnterCall(D3dCall::UnlockRect, this);
    const bool unlocks = Level == 0 && m_locked;
    if (SUCCEEDED(hr) && !unlocks)
        hr = D3DERR_INVALIDCALL;
    if (unlocks) {
        m_locked = false;
        const long overwritten = FirstOverwrittenGuard();
        if (overwritten >= 0)
            ReportModelError(Name() + " written outside its texels, at byte " +
                             std::to_string(overwritten) + " of rows " +
                             std::to_string(m_pitch) + " bytes apart");
    }
    Log("UnlockRect(" + Name() + ", " + std::to_string(Level) + ") -> " + Result(hr));
    return LeaveCall(D3dCall::UnlockRect, hr);
}

} // namespace layer
