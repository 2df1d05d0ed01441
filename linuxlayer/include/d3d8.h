// The Direct3D 8 names that the program and the engine use, declared for the host build
// with the platform's values and method signatures: the Direct3D object, the device and
// the texture with only the methods they call, the records they fill or read (only the
// fields they touch, in the platform's order) and the constants of their calls.
#pragma once

#include <windows.h>

#define D3D_SDK_VERSION 220
#define D3D_OK S_OK

// Packed as 0xAARRGGBB, alpha in the top byte: 0xFFFF0000 is opaque red.
typedef DWORD D3DCOLOR;

// The right and bottom edges are exclusive: {0, 0, 800, 600} covers 800 by 600 pixels.
struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

// The platform's enumerations are 32 bits wide; the FORCE_DWORD members keep them so.
enum D3DFORMAT {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    // Channels are named from the highest bit down, so pure red is 0xF800 here, stored low byte
    // first as 00 F8.
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    // The depth formats start here. D counts depth bits, S stencil bits and X unused ones: D24X4S4
    // is 24 + 4 + 4 = 32 bits.
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_FORCE_DWORD = 0x7fffffff,
};

enum D3DDEVTYPE {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
    D3DDEVTYPE_FORCE_DWORD = 0x7fffffff,
};

enum D3DRESOURCETYPE {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_FORCE_DWORD = 0x7fffffff,
};

enum D3DPOOL {
    // Resources of this pool must be released before Reset can succeed; managed ones survive it.
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
    D3DPOOL_FORCE_DWORD = 0x7fffffff,
};

enum D3DMULTISAMPLE_TYPE {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_FORCE_DWORD = 0x7fffffff,
};

enum D3DSWAPEFFECT {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_COPY_VSYNC = 4,
    D3DSWAPEFFECT_FORCE_DWORD = 0x7fffffff,
};

enum D3DRENDERSTATETYPE {
    D3DRS_CULLMODE = 22,
    D3DRS_FORCE_DWORD = 0x7fffffff,
};

enum D3DCULL {
    // Culling is on by default and drops one winding; this value draws both.
    D3DCULL_NONE = 1,
    D3DCULL_FORCE_DWORD = 0x7fffffff,
};

enum D3DPRIMITIVETYPE {
    // A fan of n triangles takes n + 2 vertices, so a quad is 2 primitives and 4 vertices.
    D3DPT_TRIANGLEFAN = 6,
    D3DPT_FORCE_DWORD = 0x7fffffff,
};

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

// CreateDevice and Reset take this record by non-const pointer because they may write back values
// they filled in, such as a back buffer size given as zero.
struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    // Read only when EnableAutoDepthStencil is set.
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    // This and the interval below belong to full screen; a windowed device needs both at zero.
    UINT FullScreen_RefreshRateInHz;
    UINT FullScreen_PresentationInterval;
};

struct D3DDEVICE_CREATION_PARAMETERS {
    UINT AdapterOrdinal;
    D3DDEVTYPE DeviceType;
    HWND hFocusWindow;
    DWORD BehaviorFlags;
};

struct D3DLOCKED_RECT {
    // Bytes from one row's start to the next, which may exceed the texels' bytes, so step rows by
    // it and not by the width. In d3d8/texture.cpp a row of 5 R5G6B5 texels is 10 bytes, rounded
    // up to 12 before the configured padding is added.
    INT Pitch;
    void* pBits;
};

// The platform's record has many more fields between and after these.
struct D3DCAPS8 {
    // Use the fields by name only: with fields left out, offsets and sizeof differ from the
    // platform's record.
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD PresentationIntervals;
    DWORD DevCaps;
    DWORD TextureCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxTextureAspectRatio;
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
    DWORD MaxStreamStride;
    DWORD VertexShaderVersion;
    DWORD MaxVertexShaderConst;
    DWORD PixelShaderVersion;
};

// BehaviorFlags must hold exactly one of these three.
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L

// Zero, so it cannot be tested as a bit in PresentationIntervals as the other two can.
#define D3DPRESENT_INTERVAL_DEFAULT 0x00000000L
#define D3DPRESENT_INTERVAL_ONE 0x00000001L
#define D3DPRESENT_INTERVAL_IMMEDIATE 0x80000000L

#define D3DDEVCAPS_HWTRANSFORMANDLIGHT 0x00010000L
// This bit and the next state restrictions, not abilities: when set, texture sides must be powers
// of two, or equal.
#define D3DPTEXTURECAPS_POW2 0x00000002L
#define D3DPTEXTURECAPS_SQUAREONLY 0x00000020L

#define D3DUSAGE_DEPTHSTENCIL 0x00000002L

#define D3DCLEAR_TARGET 0x00000001L
#define D3DCLEAR_ZBUFFER 0x00000002L
#define D3DCLEAR_STENCIL 0x00000004L

// d3d8/texture.cpp copies the texture's bytes when a lock has this bit and compares them at
// UnlockRect, so a write through such a lock is reported.
#define D3DLOCK_READONLY 0x00000010L
#define D3DLOCK_NOSYSLOCK 0x00000800L
#define D3DLOCK_NOOVERWRITE 0x00001000L
#define D3DLOCK_DISCARD 0x00002000L
#define D3DLOCK_NO_DIRTY_UPDATE 0x00008000L

// (1, 1) gives 0xFFFE0000 | 0x0100 | 0x01 = 0xFFFE0101, the vs.1.1 token that VertexShaderRefusal
// accepts. Pixel shaders differ in the high word, 0xFFFF.
#define D3DVS_VERSION(major, minor) (0xFFFE0000 | ((major) << 8) | (minor))
#define D3DPS_VERSION(major, minor) (0xFFFF0000 | ((major) << 8) | (minor))

// Objects live as long as they have references; nobody deletes one through an interface.
struct IUnknown {
    // There is no QueryInterface before this, so the virtual table is not the platform's: callers
    // and implementers must both be built with this header.
    virtual ULONG WINAPI AddRef() = 0;
    virtual ULONG WINAPI Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IDirect3DResource8 : IUnknown {
protected:
    // Repeated in each interface, since an implicit destructor would be public and let a delete
    // through that interface compile.
    ~IDirect3DResource8() = default;
};

struct IDirect3DBaseTexture8 : IDirect3DResource8 {
    virtual DWORD WINAPI GetLevelCount() = 0;

protected:
    ~IDirect3DBaseTexture8() = default;
};

struct IDirect3DTexture8 : IDirect3DBaseTexture8 {
    // A null pRect locks the whole level, the one form the model accepts. pBits may be used only
    // until the matching UnlockRect.
    virtual HRESULT WINAPI LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                    DWORD Flags) = 0;
    virtual HRESULT WINAPI UnlockRect(UINT Level) = 0;

protected:
    ~IDirect3DTexture8() = default;
};

// Declared ahead because CreateDevice below returns a device, while the device's GetDirect3D names
// IDirect3D8.
struct IDirect3DDevice8;

struct IDirect3D8 : IUnknown {
    virtual UINT WINAPI GetAdapterCount() = 0;
    virtual UINT WINAPI GetAdapterModeCount(UINT Adapter) = 0;
    // Mode runs from 0 to GetAdapterModeCount - 1.
    virtual HRESULT WINAPI EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT WINAPI GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT WINAPI CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType,
                                           D3DFORMAT DisplayFormat, D3DFORMAT BackBufferFormat,
                                           BOOL Windowed) = 0;
    virtual HRESULT WINAPI CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType,
                                             D3DFORMAT AdapterFormat, DWORD Usage,
                                             D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) = 0;
    virtual HRESULT WINAPI CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                                  D3DFORMAT AdapterFormat,
                                                  D3DFORMAT RenderTargetFormat,
                                                  D3DFORMAT DepthStencilFormat) = 0;
    virtual HRESULT WINAPI GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType,
                                         D3DCAPS8* pCaps) = 0;
    virtual HRESULT WINAPI CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                        DWORD BehaviorFlags,
                                        D3DPRESENT_PARAMETERS* pPresentationParameters,
                                        IDirect3DDevice8** ppReturnedDeviceInterface) = 0;

protected:
    ~IDirect3D8() = default;
};

struct IDirect3DDevice8 : IUnknown {
    virtual HRESULT WINAPI TestCooperativeLevel() = 0;
    // Adds a reference to the returned object, which the caller must Release.
    virtual HRESULT WINAPI GetDirect3D(IDirect3D8** ppD3D8) = 0;
    virtual HRESULT WINAPI GetDeviceCaps(D3DCAPS8* pCaps) = 0;
    virtual HRESULT WINAPI GetDisplayMode(D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT WINAPI
    GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) = 0;
    virtual HRESULT WINAPI Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
    virtual HRESULT WINAPI Present(const RECT* pSourceRect, const RECT* pDestRect,
                                   HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) = 0;
    // Levels of 0 asks for the full mipmap chain, so a single-level texture needs 1.
    virtual HRESULT WINAPI CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                         D3DFORMAT Format, D3DPOOL Pool,
                                         IDirect3DTexture8** ppTexture) = 0;
    virtual HRESULT WINAPI BeginScene() = 0;
    virtual HRESULT WINAPI EndScene() = 0;
    // A Count of 0 with null pRects clears the whole target; asking for depth or stencil without
    // such a buffer makes the call fail.
    virtual HRESULT WINAPI Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags,
                                 D3DCOLOR Color, float Z, DWORD Stencil) = 0;
    virtual HRESULT WINAPI SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    // A null pTexture unbinds the stage.
    virtual HRESULT WINAPI SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) = 0;
    virtual HRESULT WINAPI DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                           const void* pVertexStreamZeroData,
                                           UINT VertexStreamZeroStride) = 0;
    // A null pFunction makes a shader for the fixed-function pipeline. The handle is a number
    // without a reference count, so it is freed with DeleteVertexShader, not Release.
    virtual HRESULT WINAPI CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction,
                                              DWORD* pHandle, DWORD Usage) = 0;
    virtual HRESULT WINAPI SetVertexShader(DWORD Handle) = 0;
    virtual HRESULT WINAPI DeleteVertexShader(DWORD Handle) = 0;
    // With null pData the call only stores the needed size in bytes, so callers ask twice: for the
    // size, then the data.
    virtual HRESULT WINAPI GetVertexShaderDeclaration(DWORD Handle, void* pData,
                                                      DWORD* pSizeOfData) = 0;
    // Counts registers of four floats: a 4x4 matrix is a ConstantCount of 4, or 64 bytes.
    virtual HRESULT WINAPI SetVertexShaderConstant(DWORD Register, const void* pConstantData,
                                                   DWORD ConstantCount) = 0;

protected:
    ~IDirect3DDevice8() = default;
};
