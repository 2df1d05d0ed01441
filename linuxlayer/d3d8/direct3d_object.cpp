// The model's Direct3D object: the adapter's modes and capabilities, the three checks
// with the platform's windowed and full-screen rules, and CreateDevice, which refuses
// presentation parameters that the platform would refuse and, full screen, fits the
// window to the mode and finds whether the display can be put in it before it looks at
// the rest.
#include "linuxlayer/control/trace.h"
#include "linuxlayer/d3d8/model_objects.h"
#include "linuxlayer/d3d8/present_parameters.h"
#include "linuxlayer/d3d8/value_names.h"

namespace layer {
namespace {

bool ValidAdapter(UINT adapter) {
    return adapter < D3d().adapterCount;
}

// The checks first refuse what no call on this adapter could pass. Wine's d3d8 answers for
// the reference and the software device as for the HAL one; the model has the HAL device
// alone, as a machine has: the reference device exists only where the DirectX SDK
// installed it, and a software device, as documented, only once RegisterSoftwareDevice
// registered one.
HRESULT AdapterResult(UINT adapter, D3DDEVTYPE type) {
    if (!ValidAdapter(adapter)) {
        return D3DERR_INVALIDCALL;
    }
    return type == D3DDEVTYPE_HAL ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Check(CheckRecord record) {
    D3dModel().checks.push_back(record);
    return record.result;
}

} // namespace

UINT Direct3DModel::GetAdapterCount() {
    const HRESULT hr = EnterCall(D3dCall::GetAdapterCount, this);
    const UINT count = SUCCEEDED(hr) ? D3d().adapterCount : 0;
    Log("GetAdapterCount() -> " + std::to_string(count));
    LeaveCall(D3dCall::GetAdapterCount, hr);
    return count;
}

UINT Direct3DModel::GetAdapterModeCount(UINT Adapter) {
    const HRESULT hr = EnterCall(D3dCall::GetAdapterModeCount, this);
    const UINT count =
        SUCCEEDED(hr) && ValidAdapter(Adapter) ? static_cast<UINT>(D3d().modes.size()) : 0;
    Log("GetAdapterModeCount(" + std::to_string(Adapter) + ") -> " + std::to_string(count));
    LeaveCall(D3dCall::GetAdapterModeCount, hr);
    return count;
}

HRESULT Direct3DModel::EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) {
    HRESULT hr = EnterCall(D3dCall::EnumAdapterModes, this);
    if (SUCCEEDED(hr) && (!ValidAdapter(Adapter) || Mode >= D3d().modes.size() || !pMode)) {
        hr = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(hr)) {
        *pMode = D3d().modes[Mode];
    }
    Log("EnumAdapterModes(" + std::to_string(Adapter) + ", " + std::to_string(Mode) + ") -> " +
        Result(hr));
    return LeaveCall(D3dCall::EnumAdapterModes, hr);
}

HRESULT Direct3DModel::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) {
    HRESULT hr = EnterCall(D3dCall::GetAdapterDisplayMode, this);
    if (SUCCEEDED(hr) && (!ValidAdapter(Adapter) || pMode == nullptr)) {
        hr = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(hr)) {
        *pMode = CurrentDisplayMode();
    }
    Log("GetAdapterDisplayMode(" + std::to_string(Adapter) + ") -> " + Result(hr));
    return LeaveCall(D3dCall::GetAdapterDisplayMode, hr);
}

// Full screen, the display format is one of the adapter's modes; windowed, any display
// format (Wine checks it against no desktop), with a back buffer the adapter draws into.
HRESULT Direct3DModel::CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType,
                                       D3DFORMAT DisplayFormat, D3DFORMAT BackBufferFormat,
                                       BOOL Windowed) {
    HRESULT hr = EnterCall(D3dCall::CheckDeviceType, this);
    if (SUCCEEDED(hr)) {
        hr = AdapterResult(Adapter, CheckType);
    }
    const bool displayFormatUsable =
        Windowed ? IsDisplayFormat(DisplayFormat) : HasModeFormat(DisplayFormat);
    if (SUCCEEDED(hr) &&
        (!displayFormatUsable || !DrawsInto(BackBufferFormat, DisplayFormat))) {
        hr = D3DERR_NOTAVAILABLE;
    }
    Log("CheckDeviceType(" + std::to_string(Adapter) + ", " + DeviceTypeName(CheckType) + ", " +
        FormatName(DisplayFormat) + ", " + FormatName(BackBufferFormat) + ", " +
        std::to_string(Windowed) + ") -> " + Result(hr));
    return LeaveCall(
        D3dCall::CheckDeviceType,
        Check({D3dCall::CheckDeviceType, Adapter, CheckType, DisplayFormat, BackBufferFormat,
               D3DFMT_UNKNOWN, Windowed, 0, D3DRTYPE_SURFACE, hr}));
}

// Depth-stencil surfaces and textures, in the formats of the adapter's lists, on any
// display format.
HRESULT Direct3DModel::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType,
                                         D3DFORMAT AdapterFormat, DWORD Usage,
                                         D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) {
    HRESULT hr = EnterCall(D3dCall::CheckDeviceFormat, this);
    if (SUCCEEDED(hr)) {
        hr = AdapterResult(Adapter, DeviceType);
    }
    const bool depthSurface = Usage == D3DUSAGE_DEPTHSTENCIL && RType == D3DRTYPE_SURFACE &&
                              Supports(D3d().depthFormats, CheckFormat);
    const bool texture =
        Usage == 0 && RType == D3DRTYPE_TEXTURE && Supports(D3d().textureFormats, CheckFormat);
    if (SUCCEEDED(hr) && (!IsDisplayFormat(AdapterFormat) || !(depthSurface || texture))) {
        hr = D3DERR_NOTAVAILABLE;
    }
    Log("CheckDeviceFormat(" + std::to_string(Adapter) + ", " + DeviceTypeName(DeviceType) +
        ", " + FormatName(AdapterFormat) + ", " + Hex(Usage) + ", " + ResourceTypeName(RType) +
        ", " + FormatName(CheckFormat) + ") -> " + Result(hr));
    return LeaveCall(D3dCall::CheckDeviceFormat,
                     Check({D3dCall::CheckDeviceFormat, Adapter, DeviceType, AdapterFormat,
                            D3DFMT_UNKNOWN, CheckFormat, FALSE, Usage, RType, hr}));
}

// Every depth format of the adapter's list goes with every render target.
HRESULT Direct3DModel::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                              D3DFORMAT AdapterFormat,
                                              D3DFORMAT RenderTargetFormat,
                                              D3DFORMAT DepthStencilFormat) {
    HRESULT hr = EnterCall(D3dCall::CheckDepthStencilMatch, this);
    if (SUCCEEDED(hr)) {
        hr = AdapterResult(Adapter, DeviceType);
    }
    if (SUCCEEDED(hr) && !Supports(D3d().depthFormats, DepthStencilFormat)) {
        hr = D3DERR_NOTAVAILABLE;
    }
    Log("CheckDepthStencilMatch(" + std::to_string(Adapter) + ", " +
        DeviceTypeName(DeviceType) + ", " + FormatName(AdapterFormat) + ", " +
        FormatName(RenderTargetFormat) + ", " + FormatName(DepthStencilFormat) + ") -> " +
        Result(hr));
    return LeaveCall(
        D3dCall::CheckDepthStencilMatch,
        Check({D3dCall::CheckDepthStencilMatch, Adapter, DeviceType, AdapterFormat,
               RenderTargetFormat, DepthStencilFormat, FALSE, 0, D3DRTYPE_SURFACE, hr}));
}

HRESULT Direct3DModel::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) {
    HRESULT hr = EnterCall(D3dCall::GetDeviceCaps, this);
    if (SUCCEEDED(hr)) {
        hr = pCaps == nullptr ? D3DERR_INVALIDCALL : AdapterResult(Adapter, DeviceType);
    }
    if (SUCCEEDED(hr)) {
        *pCaps = D3d().caps;
        pCaps->AdapterOrdinal = Adapter;
    }
    Log("GetDeviceCaps(" + std::to_string(Adapter) + ", " + DeviceTypeName(DeviceType) +
        ") -> " + Result(hr));
    return LeaveCall(D3dCall::GetDeviceCaps, hr);
}

HRESULT Direct3DModel::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                    DWORD BehaviorFlags,
                                    D3DPRESENT_PARAMETERS* pPresentationParameters,
                                    IDirect3DDevice8** ppReturnedDeviceInterface) {
    HRESULT hr = EnterCall(D3dCall::CreateDevice, this);
    DeviceCreation record{
        Adapter, DeviceType, hFocusWindow, BehaviorFlags, D3DPRESENT_PARAMETERS{}, hr, "", ""};
    Refusal refusal;
    if (pPresentationParameters == nullptr || ppReturnedDeviceInterface == nullptr) {
        refusal = {D3DERR_INVALIDCALL, "no presentation parameters or no place for the device"};
    } else {
        record.parameters = *pPresentationParameters;
        if (SUCCEEDED(hr) && !ValidAdapter(Adapter)) {
            refusal = {D3DERR_INVALIDCALL,
                       "adapter " + std::to_string(Adapter) + " does not exist"};
        } else if (SUCCEEDED(hr) && DeviceType != D3DDEVTYPE_HAL) {
            refusal = {D3DERR_NOTAVAILABLE, "the adapter has only a HAL device"};
        } else if (SUCCEEDED(hr)) {
            refusal = WindowAndSwapRefusal(hFocusWindow, *pPresentationParameters);
        }
        if (SUCCEEDED(hr) && !refusal.Refused() && !pPresentationParameters->Windowed) {
            FitDeviceWindow(hFocusWindow, *pPresentationParameters);
            refusal = ModeRefusal(*pPresentationParameters);
        }
        if (SUCCEEDED(hr) && !refusal.Refused()) {
            refusal = ParameterRefusal(BehaviorFlags, *pPresentationParameters);
        }
    }
    if (refusal.Refused()) {
        record.result = refusal.result;
        record.refusal = refusal.reason;
    }
    if (SUCCEEDED(record.result)) {
        ResolvePresentParameters(hFocusWindow, *pPresentationParameters);
        const D3DDEVICE_CREATION_PARAMETERS creation{Adapter, DeviceType, hFocusWindow,
                                                     BehaviorFlags};
        DeviceModel& device =
            MakeObject<DeviceModel>("device", *this, creation, *pPresentationParameters);
        record.device = device.Name();
        *ppReturnedDeviceInterface = &device;
    }
    Log("CreateDevice(" + std::to_string(Adapter) + ", " + DeviceTypeName(DeviceType) + ", " +
        Handle(hFocusWindow) + ", " + Hex(BehaviorFlags) + ", " +
        (pPresentationParameters == nullptr ? "null"
                                            : DescribePresentParameters(record.parameters)) +
        ") -> " + Result(record.result) + (record.device.empty() ? "" : " " + record.device) +
        (record.refusal.empty() ? "" : " (" + record.refusal + ")"));
    D3dModel().creations.push_back(record);
    return LeaveCall(D3dCall::CreateDevice, record.result);
}

} // namespace layer
