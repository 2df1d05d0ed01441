// The Linux layer's second Direct3D 8 device: it does nothing and records nothing, and
// every call succeeds. With it in pDev and the layer's recording off, the program's frame
// loop runs on the host at the cost of its own work alone, for the benchmarks and the
// allocation test.
#pragma once

#include "linuxlayer/d3d8.h"

namespace layer {

class NullDevice final : public IDirect3DDevice8 {
public:
    // The handle CreateVertexShader stores.
    static constexpr DWORD CreatedShaderHandle = 0x101;

    // The frames presented so far, so that a caller can tell that frames were drawn.
    long Presents() const { return presents; }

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
    long presents = 0;
};

// Points the engine's pDev at the one null device, whose frame count starts at 0, and
// returns it. The engine stand-in's Shutdown sets pDev back to null as usual.
NullDevice& UseNullDevice();

} // namespace layer
