// The model's Direct3D object: the adapter's modes and capabilities, the three checks
// with the platform's windowed and full-screen rules, and CreateDevice, which refuses
// presentation parameters that the platform would refuse and, full screen, fits the
// window to the mode and finds whether the display can be put in it before it looks at
// the rest; a full-screen device made activates its application.
#include "linuxlayer/control/trace.h"
#include "linuxlayer/d3d8/model_call.h"
#include "linuxlayer/d3d8/model_objects.h"
#include "linuxlayer/d3d8/present_parameters.h"
#include "linuxlayer/d3d8/value_names.h"
#include "linuxlayer/win32/application_activation.h"

namespace layer {
namespace {

// Each public method keeps one frame: EnterCall gives a starting result, the method's own tests
// run while that result is a success, one line goes to the trace, and LeaveCall runs the hook and
// hands the result back. A failure chosen by a test therefore normally goes out unchanged. The
// three checks also leave a CheckRecord in the shared state, and CreateDevice leaves a
// DeviceCreation there. These records are stored before LeaveCall, so a hook already finds the
// call that it belongs to.
bool ValidAdapter(UINT adapter) {
    return adapter < D3d().adapterCount;
}

// The checks first refuse what no call on this adapter could pass. Wine's d3d8 answers for
// the reference and the software device as for the HAL one; the model has the HAL device
// alone, as a machine has: the reference device exists only where the DirectX SDK
// installed it, and a software device, as documented, only once RegisterSoftwareDevice
// registered one.
HRESULT AdapterResult(UINT adapter, D3DDEVTYPE type) {
    // The adapter is tested before the type: with one adapter, a reference device on adapter 1
    // gives D3DERR_INVALIDCALL, and on adapter 0 D3DERR_NOTAVAILABLE.
    if (!ValidAdapter(adapter)) {
        return D3DERR_INVALIDCALL;
    }
    return type == D3DDEVTYPE_HAL ? D3D_OK : D3DERR_NOTAVAILABLE;
}

void Check(CheckRecord record) {
    D3dModel().checks.push_back(record);
}

} // namespace

UINT Direct3DModel::GetAdapterCount() {
    const ModelCall call(D3dCall::GetAdapterCount, this);
    const UINT count = call.Going() ? D3d().adapterCount : 0;
    return call.Give(
        count, [] { return ""; }, [&] { return std::to_string(count); });
}

UINT Direct3DModel::GetAdapterModeCount(UINT Adapter) {
    const ModelCall call(D3dCall::GetAdapterModeCount, this);
    const UINT count =
        call.Going() && ValidAdapter(Adapter) ? static_cast<UINT>(D3d().modes.size()) : 0;
    return call.Give(
        count, [&] { return std::to_string(Adapter); }, [&] { return std::to_string(count); });
}

HRESULT Direct3DModel::EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) {
    ModelCall call(D3dCall::EnumAdapterModes, this);
    call.RefuseUnmodelled(pMode == nullptr, "no record to fill");
    call.RefuseWhen(!ValidAdapter(Adapter) || Mode >= D3d().modes.size(), D3DERR_INVALIDCALL);
    if (call.Going()) {
        *pMode = D3d().modes[Mode];
    }
    return call.Return([&] { return std::to_string(Adapter) + ", " + std::to_string(Mode); });
}

HRESULT Direct3DModel::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) {
    ModelCall call(D3dCall::GetAdapterDisplayMode, this);
    call.RefuseUnmodelled(pMode == nullptr, "no record to fill");
    call.RefuseWhen(!ValidAdapter(Adapter), D3DERR_INVALIDCALL);
    if (call.Going()) {
        *pMode = CurrentDisplayMode();
    }
    return call.Return([&] { return std::to_string(Adapter); });
}

// Full screen, the display format is one of the adapter's modes; windowed, any display
// format (Wine checks it against no desktop), with a back buffer the adapter draws into.
HRESULT Direct3DModel::CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType,
                                       D3DFORMAT DisplayFormat, D3DFORMAT BackBufferFormat,
                                       BOOL Windowed) {
    ModelCall call(D3dCall::CheckDeviceType, this);
    call.Follow(AdapterResult(Adapter, CheckType));
    const bool displayFormatUsable =
        Windowed ? IsDisplayFormat(DisplayFormat) : HasModeFormat(DisplayFormat);
    call.RefuseWhen(!displayFormatUsable || !DrawsInto(BackBufferFormat, DisplayFormat),
                    D3DERR_NOTAVAILABLE);
    Check({D3dCall::CheckDeviceType, Adapter, CheckType, DisplayFormat, BackBufferFormat,
           D3DFMT_UNKNOWN, Windowed, 0, D3DRTYPE_SURFACE, call.Result()});
    return call.Return([&] {
        return std::to_string(Adapter) + ", " + DeviceTypeName(CheckType) + ", " +
               FormatName(DisplayFormat) + ", " + FormatName(BackBufferFormat) + ", " +
               std::to_string(Windowed);
    });
}

// Depth-stencil surfaces and textures without a usage, in the formats of the adapter's
// lists, on any display format. Another usage or resource is not modelled.
HRESULT Direct3DModel::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType,
                                         D3DFORMAT AdapterFormat, DWORD Usage,
                                         D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) {
    ModelCall call(D3dCall::CheckDeviceFormat, this);
    const bool depthSurface = Usage == D3DUSAGE_DEPTHSTENCIL && RType == D3DRTYPE_SURFACE;
    const bool texture = Usage == 0 && RType == D3DRTYPE_TEXTURE;
    call.RefuseUnmodelled(!depthSurface && !texture, "usage " + Hex(Usage) +
                                                         " of resource type " +
                                                         ResourceTypeName(RType));
    call.Follow(AdapterResult(Adapter, DeviceType));
    const std::vector<D3DFORMAT>& formats =
        depthSurface ? D3d().depthFormats : D3d().textureFormats;
    call.RefuseWhen(!IsDisplayFormat(AdapterFormat) || !Supports(formats, CheckFormat),
                    D3DERR_NOTAVAILABLE);
    Check({D3dCall::CheckDeviceFormat, Adapter, DeviceType, AdapterFormat, D3DFMT_UNKNOWN,
           CheckFormat, FALSE, Usage, RType, call.Result()});
    return call.Return([&] {
        return std::to_string(Adapter) + ", " + DeviceTypeName(DeviceType) + ", " +
               FormatName(AdapterFormat) + ", " + Hex(Usage) + ", " + ResourceTypeName(RType) +
               ", " + FormatName(CheckFormat);
    });
}

// Every depth format of the adapter's list goes with every render target.
HRESULT Direct3DModel::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                              D3DFORMAT AdapterFormat,
                                              D3DFORMAT RenderTargetFormat,
                                              D3DFORMAT DepthStencilFormat) {
    ModelCall call(D3dCall::CheckDepthStencilMatch, this);
    call.Follow(AdapterResult(Adapter, DeviceType));
    call.RefuseWhen(!Supports(D3d().depthFormats, DepthStencilFormat), D3DERR_NOTAVAILABLE);
    Check({D3dCall::CheckDepthStencilMatch, Adapter, DeviceType, AdapterFormat,
           RenderTargetFormat, DepthStencilFormat, FALSE, 0, D3DRTYPE_SURFACE, call.Result()});
    return call.Return([&] {
        return std::to_string(Adapter) + ", " + DeviceTypeName(DeviceType) + ", " +
               FormatName(AdapterFormat) + ", " + FormatName(RenderTargetFormat) + ", " +
               FormatName(DepthStencilFormat);
    });
}

HRESULT Direct3DModel::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) {
    ModelCall call(D3dCall::GetDeviceCaps, this);
    call.RefuseWhen(pCaps == nullptr, D3DERR_INVALIDCALL);
    call.Follow(AdapterResult(Adapter, DeviceType));
    if (call.Going()) {
        *pCaps = D3d().caps;
        pCaps->AdapterOrdinal = Adapter;
    }
    return call.Return(
        [&] { return std::to_string(Adapter) + ", " + DeviceTypeName(DeviceType); });
}

HRESULT Direct3DModel::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                    DWORD BehaviorFlags,
                                    D3DPRESENT_PARAMETERS* pPresentationParameters,
                                    IDirect3DDevice8** ppReturnedDeviceInterface) {
    ModelCall call(D3dCall::CreateDevice, this);
    // The parameters as they were passed, and the result once the rules have answered.
    DeviceCreation record{Adapter, DeviceType, hFocusWindow, BehaviorFlags, {}, {}, "", ""};
    Refusal refusal;
    call.RefuseUnmodelled(pPresentationParameters == nullptr ||
                              ppReturnedDeviceInterface == nullptr,
                          "no presentation parameters or no place for the device");
    if (pPresentationParameters != nullptr && ppReturnedDeviceInterface != nullptr) {
        record.parameters = *pPresentationParameters;
        if (call.Going() && !ValidAdapter(Adapter)) {
            refusal = {D3DERR_INVALIDCALL,
                       "adapter " + std::to_string(Adapter) + " does not exist"};
        } else if (call.Going() && DeviceType != D3DDEVTYPE_HAL) {
            refusal = {D3DERR_NOTAVAILABLE, "the adapter has only a HAL device"};
        } else if (call.Going()) {
            refusal = WindowAndSwapRefusal(hFocusWindow, *pPresentationParameters);
        }
        if (call.Going() && !refusal.Refused() && !pPresentationParameters->Windowed) {
            FitDeviceWindow(hFocusWindow, *pPresentationParameters);
            refusal = ModeRefusal(*pPresentationParameters);
        }
        if (call.Going() && !refusal.Refused()) {
            refusal = ParameterRefusal(BehaviorFlags, *pPresentationParameters);
        }
    }
    if (refusal.Refused()) {
        call.Answer(refusal.result);
        record.refusal = refusal.reason;
    }
    record.result = call.Result();
    if (call.Going()) {
        ResolvePresentParameters(hFocusWindow, *pPresentationParameters);
        const D3DDEVICE_CREATION_PARAMETERS creation{Adapter, DeviceType, hFocusWindow,
                                                     BehaviorFlags};
        DeviceModel& device =
            MakeObject<DeviceModel>("device", *this, creation, *pPresentationParameters);
        record.device = device.Name();
        *ppReturnedDeviceInterface = &device;
        // Under Wine a full-screen device activates its application, which the focus
        // window's procedure hears before the call returns; a windowed one leaves it as it is.
        if (!pPresentationParameters->Windowed) {
            ActivateApplication(hFocusWindow);
        }
    }
    D3dModel().creations.push_back(record);
    return call.Return(
        [&] {
            return std::to_string(Adapter) + ", " + DeviceTypeName(DeviceType) + ", " +
                   Handle(hFocusWindow) + ", " + Hex(BehaviorFlags) + ", " +
                   (pPresentationParameters == nullptr
                        ? "null"
                        : DescribePresentParameters(record.parameters));
        },
        [&] {
            return (record.device.empty() ? "" : " " + record.device) +
                   (record.refusal.empty() ? "" : " (" + record.refusal + ")");
        });
}

} // namespace layer
