// The Direct3D 8 names the program uses, declared for the host build with the platform's
// values and method signatures: the device interface with only the methods the program
// calls, the capability field it reads and the constants of its calls.
#pragma once

#include "linuxlayer/win32.h"

typedef DWORD D3DCOLOR;

struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

// The platform's enumerations are 32 bits wide; the FORCE_DWORD members keep them so.
enum D3DRENDERSTATETYPE {
    D3DRS_CULLMODE = 22,
    D3DRS_FORCE_DWORD = 0x7fffffff,
};

enum D3DCULL {
    D3DCULL_NONE = 1,
    D3DCULL_FORCE_DWORD = 0x7fffffff,
};

enum D3DPRIMITIVETYPE {
    D3DPT_TRIANGLEFAN = 6,
    D3DPT_FORCE_DWORD = 0x7fffffff,
};

// The program passes formats through without looking at them.
enum D3DFORMAT {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_FORCE_DWORD = 0x7fffffff,
};

// The platform's record has many more fields; the program reads only this one.
struct D3DCAPS8 {
    DWORD VertexShaderVersion;
};

#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L

#define D3DCLEAR_TARGET 0x00000001L
#define D3DCLEAR_ZBUFFER 0x00000002L

#define D3DVS_VERSION(major, minor) (0xFFFE0000 | ((major) << 8) | (minor))

struct IDirect3DDevice8 {
    virtual HRESULT WINAPI Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags,
                                 D3DCOLOR Color, float Z, DWORD Stencil) = 0;
    virtual HRESULT WINAPI BeginScene() = 0;
    virtual HRESULT WINAPI EndScene() = 0;
    virtual HRESULT WINAPI Present(const RECT* pSourceRect, const RECT* pDestRect,
                                   HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) = 0;
    virtual HRESULT WINAPI SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    virtual HRESULT WINAPI CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction,
                                              DWORD* pHandle, DWORD Usage) = 0;
    virtual HRESULT WINAPI SetVertexShaderConstant(DWORD Register, const void* pConstantData,
                                                   DWORD ConstantCount) = 0;
    virtual HRESULT WINAPI SetVertexShader(DWORD Handle) = 0;
    virtual HRESULT WINAPI DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                           const void* pVertexStreamZeroData,
                                           UINT VertexStreamZeroStride) = 0;
    virtual HRESULT WINAPI DeleteVertexShader(DWORD Handle) = 0;

protected:
    // Devices belong to whoever created them; nobody deletes one through this interface.
    ~IDirect3DDevice8() = default;
};
