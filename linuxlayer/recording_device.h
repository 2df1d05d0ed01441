// The Linux layer's Direct3D 8 device: it logs every call with its arguments, copying the
// data it is handed as a device would read it, and returns a result a test can choose for
// each call.
#pragma once

#include "linuxlayer/d3d8.h"

#include <map>
#include <string>
#include <utility>

// Results the tests hand out, with the platform's values.
#define D3D_OK 0
#define D3DERR_DEVICELOST ((HRESULT)0x88760868)
#define D3DERR_INVALIDCALL ((HRESULT)0x8876086C)

namespace layer {

enum class DeviceMethod {
    Clear,
    BeginScene,
    EndScene,
    Present,
    SetRenderState,
    CreateVertexShader,
    SetVertexShaderConstant,
    SetVertexShader,
    DrawPrimitiveUP,
    DeleteVertexShader,
};

class RecordingDevice final : public IDirect3DDevice8 {
public:
    // The handle a successful CreateVertexShader stores.
    static constexpr DWORD CreatedShaderHandle = 0x101;

    // The nth call of the method, counted from 1, returns hr; all others return D3D_OK.
    void SetResult(DeviceMethod method, int nthCall, HRESULT hr);

    HRESULT WINAPI Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                         float Z, DWORD Stencil) override;
    HRESULT WINAPI BeginScene() override;
    HRESULT WINAPI EndScene() override;
    HRESULT WINAPI Present(const RECT* pSourceRect, const RECT* pDestRect,
                           HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) override;
    HRESULT WINAPI SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT WINAPI CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction,
                                      DWORD* pHandle, DWORD Usage) override;
    HRESULT WINAPI SetVertexShaderConstant(DWORD Register, const void* pConstantData,
                                           DWORD ConstantCount) override;
    HRESULT WINAPI SetVertexShader(DWORD Handle) override;
    HRESULT WINAPI DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                   const void* pVertexStreamZeroData,
                                   UINT VertexStreamZeroStride) override;
    HRESULT WINAPI DeleteVertexShader(DWORD Handle) override;

private:
    // Counts the call and logs it with its result.
    HRESULT Call(DeviceMethod method, const std::string& call);

    std::map<std::pair<DeviceMethod, int>, HRESULT> results;
    std::map<DeviceMethod, int> calls;
};

// The one device the engine stand-in hands out.
RecordingDevice& Device();

} // namespace layer
