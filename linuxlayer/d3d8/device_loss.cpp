// The device lost and mended: a full-screen device is lost when its application is
// deactivated, as when another application takes the activation or the application's last
// visible window goes, its window minimised as the runtime minimises it; once its
// application is back the device is not reset until Reset mends it, while Present answers
// D3DERR_DEVICELOST throughout. A windowed device is not lost (Wine's d3d8 keeps it
// working, and the demo's windowed fallback draws on once it is back).
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/d3d8/model_call.h"
#include "linuxlayer/d3d8/model_objects.h"
#include "linuxlayer/d3d8/present_parameters.h"
#include "linuxlayer/d3d8/value_names.h"
#include "linuxlayer/win32/window_areas.h"

namespace layer {
namespace {

// The fields of the presentation parameters that a device keeps.
bool SameParameters(const D3DPRESENT_PARAMETERS& a, const D3DPRESENT_PARAMETERS& b) {
    return a.BackBufferWidth == b.BackBufferWidth && a.BackBufferHeight == b.BackBufferHeight &&
           a.BackBufferFormat == b.BackBufferFormat && a.BackBufferCount == b.BackBufferCount &&
           a.MultiSampleType == b.MultiSampleType && a.SwapEffect == b.SwapEffect &&
           a.hDeviceWindow == b.hDeviceWindow && a.Windowed == b.Windowed &&
           a.EnableAutoDepthStencil == b.EnableAutoDepthStencil &&
           (!a.EnableAutoDepthStencil ||
            a.AutoDepthStencilFormat == b.AutoDepthStencilFormat) &&
           a.Flags == b.Flags && a.FullScreen_RefreshRateInHz == b.FullScreen_RefreshRateInHz &&
           a.FullScreen_PresentationInterval == b.FullScreen_PresentationInterval;
}

} // namespace

void ApplicationActivationChanged(bool active) {
    for (const auto& object : D3dModel().objects) {
        auto* device = dynamic_cast<DeviceModel*>(object.get());
        if (device != nullptr && device->Alive()) {
            device->ApplicationActivated(active);
        }
    }
}

void DeviceModel::ApplicationActivated(bool active) {
    if (!FullScreen()) {
        return;
    }
    if (!active && m_state == State::Operational) {
        m_state = State::Lost;
        MinimiseWindowArea(m_parameters.hDeviceWindow);
        Log(Name() + " lost: its application was deactivated");
    } else if (active && m_state == State::Lost) {
        m_state = State::NotReset;
        Log(Name() + " not reset: its application is back");
    }
}

bool DeviceModel::HoldsDefaultPoolTexture() const {
    for (const auto& object : D3dModel().objects) {
        const auto* texture = dynamic_cast<const TextureModel*>(object.get());
        if (texture != nullptr && texture->Alive() && &texture->Device() == this &&
            texture->Pool() == D3DPOOL_DEFAULT) {
            return true;
        }
    }
    return false;
}

HRESULT DeviceModel::TestCooperativeLevel() {
    ModelCall call(D3dCall::TestCooperativeLevel, this);
    call.RefuseWhen(m_state == State::Lost, D3DERR_DEVICELOST);
    call.RefuseWhen(m_state == State::NotReset, D3DERR_DEVICENOTRESET);
    return call.Return();
}

// A lost device cannot be reset until its application is back. A texture of the default
// pool alive makes the Reset fail, as documented; the documentation then has the device
// lost, Wine's answers D3DERR_DEVICELOST and leaves it not reset until a Reset without the
// texture, and the model answers as Wine's. The model resets a device to the parameters
// it has only: a Reset to others is not modelled.
HRESULT DeviceModel::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
    ModelCall call(D3dCall::Reset, this);
    call.RefuseUnmodelled(pPresentationParameters == nullptr, "no presentation parameters");
    D3DPRESENT_PARAMETERS asked{};
    if (call.Going()) {
        asked = *pPresentationParameters;
        ResolvePresentParameters(m_creation.hFocusWindow, asked);
        if (!SameParameters(asked, m_parameters)) {
            ReportModelError("Reset of " + Name() + " to " + DescribePresentParameters(asked) +
                             ": the model resets a device to the parameters it has only");
            call.Answer(D3DERR_INVALIDCALL);
        }
    }
    call.RefuseWhen(m_state == State::Lost, D3DERR_DEVICELOST);
    if (call.Going() && HoldsDefaultPoolTexture()) {
        m_state = State::NotReset;
        call.Answer(D3DERR_DEVICELOST);
    } else if (call.Going()) {
        // As documented, the device's state goes with it: no texture stays bound.
        m_state = State::Operational;
        m_stages = {};
    }
    return call.Return([&] {
        return pPresentationParameters == nullptr ? std::string("null")
                                                  : DescribePresentParameters(asked);
    });
}

} // namespace layer
