// The null device: every method returns D3D_OK at once.
#include "linuxlayer/null_device.h"

#include "linuxlayer/recording_device.h" // D3D_OK
#include "platform/quarn.h"

namespace layer {

HRESULT NullDevice::Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) {
    return D3D_OK;
}

HRESULT NullDevice::BeginScene() {
    return D3D_OK;
}

HRESULT NullDevice::EndScene() {
    return D3D_OK;
}

HRESULT NullDevice::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
    ++presents;
    return D3D_OK;
}

HRESULT NullDevice::SetRenderState(D3DRENDERSTATETYPE, DWORD) {
    return D3D_OK;
}

HRESULT NullDevice::CreateVertexShader(const DWORD*, const DWORD*, DWORD* pHandle, DWORD) {
    *pHandle = CreatedShaderHandle;
    return D3D_OK;
}

HRESULT NullDevice::SetVertexShaderConstant(DWORD, const void*, DWORD) {
    return D3D_OK;
}

HRESULT NullDevice::SetVertexShader(DWORD) {
    return D3D_OK;
}

HRESULT NullDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) {
    return D3D_OK;
}

HRESULT NullDevice::DeleteVertexShader(DWORD) {
    return D3D_OK;
}

NullDevice& UseNullDevice() {
    // Never destroyed, like the recording device: exit-time destructors may still use it.
    static auto* device = new NullDevice;
    *device = NullDevice();
    pDev = device;
    return *device;
}

} // namespace layer
