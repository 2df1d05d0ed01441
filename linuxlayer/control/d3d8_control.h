// Control of the Linux layer's Direct3D 8 model, for tests: the adapter it presents, the
// result of any call, hooks that run as a call returns, and records of what it was asked,
// kept as values: the checks, the devices created with their presentation parameters,
// every object's reference count, the texels of each texture and the calls that draw.
//
// Objects are named in the order they are made: "d3d:1", "device:1", "texture:1". One
// whose last reference goes is kept, so that a call through a pointer that outlived it is
// reported as a model error (see model_errors.h) instead of crashing the test.
// The model has one HAL device type, single-level textures and whole-texture locks.
//
// The model answers as the runtime does: tests/linuxlayer/d3d8/contract asks it and Wine's
// d3d8 the same calls and compares the answers. Where the model keeps to a rule of the
// Direct3D 8 documentation that Wine does not enforce, its code says so, and the contract's
// allowed_differences.txt lists the answers that differ.
#pragma once

#include <cstdint>
#include <d3d8.h>
#include <functional>
#include <string>
#include <vector>

// Results the model hands out, with the platform's values.
#define D3DERR_OUTOFVIDEOMEMORY ((HRESULT)0x8876017C)
#define D3DERR_DEVICELOST ((HRESULT)0x88760868)
#define D3DERR_DEVICENOTRESET ((HRESULT)0x88760869)
#define D3DERR_NOTAVAILABLE ((HRESULT)0x8876086A)
#define D3DERR_INVALIDCALL ((HRESULT)0x8876086C)

namespace layer {

// The model's calls, each with the name that its traces and its errors give it: the one
// list that D3dCall and CallName (value_names.h) are made from.
#define LAYER_D3D_CALLS(CALL)                                                                  \
    /* d3d8.dll */                                                                             \
    CALL(Direct3DCreate8, "Direct3DCreate8")                                                   \
    /* IDirect3D8 */                                                                           \
    CALL(GetAdapterCount, "GetAdapterCount")                                                   \
    CALL(GetAdapterModeCount, "GetAdapterModeCount")                                           \
    CALL(EnumAdapterModes, "EnumAdapterModes")                                                 \
    CALL(GetAdapterDisplayMode, "GetAdapterDisplayMode")                                       \
    CALL(CheckDeviceType, "CheckDeviceType")                                                   \
    CALL(CheckDeviceFormat, "CheckDeviceFormat")                                               \
    CALL(CheckDepthStencilMatch, "CheckDepthStencilMatch")                                     \
    CALL(GetDeviceCaps, "GetDeviceCaps")                                                       \
    CALL(CreateDevice, "CreateDevice")                                                         \
    /* IDirect3DDevice8 */                                                                     \
    CALL(TestCooperativeLevel, "TestCooperativeLevel")                                         \
    CALL(GetDirect3D, "GetDirect3D")                                                           \
    CALL(DeviceGetDeviceCaps, "GetDeviceCaps")                                                 \
    CALL(GetDisplayMode, "GetDisplayMode")                                                     \
    CALL(GetCreationParameters, "GetCreationParameters")                                       \
    CALL(Reset, "Reset")                                                                       \
    CALL(Present, "Present")                                                                   \
    CALL(CreateTexture, "CreateTexture")                                                       \
    CALL(BeginScene, "BeginScene")                                                             \
    CALL(EndScene, "EndScene")                                                                 \
    CALL(Clear, "Clear")                                                                       \
    CALL(SetRenderState, "SetRenderState")                                                     \
    CALL(SetTexture, "SetTexture")                                                             \
    CALL(DrawPrimitiveUP, "DrawPrimitiveUP")                                                   \
    CALL(CreateVertexShader, "CreateVertexShader")                                             \
    CALL(SetVertexShader, "SetVertexShader")                                                   \
    CALL(DeleteVertexShader, "DeleteVertexShader")                                             \
    CALL(GetVertexShaderDeclaration, "GetVertexShaderDeclaration")                             \
    CALL(SetVertexShaderConstant, "SetVertexShaderConstant")                                   \
    /* IDirect3DTexture8 */                                                                    \
    CALL(GetLevelCount, "GetLevelCount")                                                       \
    CALL(LockRect, "LockRect")                                                                 \
    CALL(UnlockRect, "UnlockRect")

#define LAYER_D3D_CALL_ENUMERATOR(call, name) call,
enum class D3dCall { LAYER_D3D_CALLS(LAYER_D3D_CALL_ENUMERATOR) };
#undef LAYER_D3D_CALL_ENUMERATOR
#define LAYER_D3D_CALL_ONE(call, name) +1
inline constexpr int D3dCallCount = 0 LAYER_D3D_CALLS(LAYER_D3D_CALL_ONE);
#undef LAYER_D3D_CALL_ONE

// The adapter, as the model's Direct3D object presents it. ResetD3d sets the defaults: one
// adapter transforming in hardware with vs.1.1, a 1024x768 desktop in X8R8G8B8, full-screen
// modes of 640x480 to 1024x768 in R5G6B5 and X8R8G8B8 at 60 Hz, power-of-two textures of
// up to 2048 texels a side in the five formats the engine knows, and rows aligned to 4
// bytes. adapters.h has the adapters of other machines.
struct D3dSettings {
    UINT adapterCount = 0;
    // Listed by EnumAdapterModes in this order.
    std::vector<D3DDISPLAYMODE> modes;
    // Formats of listed modes that the display cannot be switched to: an X server keeps
    // the depth it started with, and Wine lists 32-bit modes on a 16-bit screen all the
    // same. A full-screen device in one is not available.
    std::vector<D3DFORMAT> unreachableModeFormats;
    D3DDISPLAYMODE desktop = {};
    D3DCAPS8 caps = {};
    // What the device draws into: back buffers, in a display format or it with alpha.
    std::vector<D3DFORMAT> renderTargetFormats;
    std::vector<D3DFORMAT> textureFormats;
    std::vector<D3DFORMAT> depthFormats;
    // Bytes that LockRect adds to each row beyond the runtime's 4-byte alignment, as some
    // drivers align their rows further.
    INT pitchPadding = 0;
};
D3dSettings& D3d();
// The default adapter, which ResetD3d sets.
D3dSettings DefaultD3dSettings();

// The nth call of `call` (counted from 1) returns hr; a failing Direct3DCreate8 returns
// no object and a failing GetAdapterModeCount no modes.
void SetResult(D3dCall call, int nthCall, HRESULT hr);
// Every later call of `call` returns hr, unless SetResult chose another for it.
void SetEveryResult(D3dCall call, HRESULT hr);
// Runs as each call of `call` returns, as a window's messages arrive during device calls.
void OnCall(D3dCall call, std::function<void()> hook);
// The calls of `call` so far, counted whether or not recording is on.
int Calls(D3dCall call);

// One of the three checks: CheckDeviceType (display and back buffer formats, windowed),
// CheckDeviceFormat (adapter format, usage, resource type, checked format) or
// CheckDepthStencilMatch (adapter, render target and depth formats).
struct CheckRecord {
    D3dCall call;
    UINT adapter;
    D3DDEVTYPE deviceType;
    D3DFORMAT adapterFormat;
    D3DFORMAT backBufferFormat; // and render target format
    D3DFORMAT checkedFormat;    // and depth-stencil format
    BOOL windowed;
    DWORD usage;
    D3DRESOURCETYPE resourceType;
    HRESULT result;
};
const std::vector<CheckRecord>& Checks();

// One CreateDevice call: its arguments with the presentation parameters as they were
// passed, the result, and why the model refused them, if it did.
struct DeviceCreation {
    UINT adapter;
    D3DDEVTYPE deviceType;
    HWND focusWindow;
    DWORD behaviorFlags;
    D3DPRESENT_PARAMETERS parameters;
    HRESULT result;
    std::string refusal;
    std::string device; // the new device's name, when one was made
};
const std::vector<DeviceCreation>& DeviceCreations();

// The object's references, 0 once its last went (or for a name the model never gave).
ULONG References(const std::string& object);
// The objects that still have references, in the order they were made.
std::vector<std::string> LiveObjects();
// The texture bound to the device's stage, or "" for none.
std::string BoundTexture(const std::string& device, DWORD stage);

struct TextureRecord {
    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    // Row by row, each texel as the 2 or 4 bytes of its format read little-endian.
    std::vector<uint32_t> texels;
};
// What the texture holds; it can be looked at after its last release, too, as long as the
// model keeps its texels: those of the textures released last, up to ReleasedTextureBytes
// of storage, so that a program that loads without end does not grow without end. Reading
// one whose texels went is a model error, and its record has no texels.
constexpr size_t ReleasedTextureBytes = size_t{16} << 20;
TextureRecord Texture(const std::string& texture);

// The calls that the devices draw with, each with its arguments as the device read them
// and its result, in call order. Like the trace's lines they are kept only while the layer
// records (see trace.h), so that a frame loop run without recording allocates nothing for
// them.
struct ShaderCreation {
    // Each token stream to its end token, or as far as the device reads one that has none;
    // empty for a null pointer (no function: the fixed-function shader).
    std::vector<DWORD> declaration;
    std::vector<DWORD> function;
    DWORD usage;
    HRESULT result;
    DWORD handle; // the one given, or 0
    bool operator==(const ShaderCreation&) const = default;
};
struct RenderState {
    D3DRENDERSTATETYPE state;
    DWORD value;
    HRESULT result;
    bool operator==(const RenderState&) const = default;
};
struct ShaderConstants {
    DWORD firstRegister;
    DWORD registerCount;
    std::vector<float> values; // four a register
    HRESULT result;
    bool operator==(const ShaderConstants&) const = default;
};
struct ShaderSelection {
    DWORD handle;
    HRESULT result;
    bool operator==(const ShaderSelection&) const = default;
};
struct Draw {
    D3DPRIMITIVETYPE primitiveType;
    UINT primitiveCount;
    const void* vertices;
    UINT stride;
    HRESULT result;
    bool operator==(const Draw&) const = default;
};
struct DrawingCalls {
    std::vector<ShaderCreation> shaderCreations;   // CreateVertexShader
    std::vector<RenderState> renderStates;         // SetRenderState
    std::vector<ShaderConstants> shaderConstants;  // SetVertexShaderConstant
    std::vector<ShaderSelection> shaderSelections; // SetVertexShader
    std::vector<Draw> draws;                       // DrawPrimitiveUP
};
const DrawingCalls& Drawing();

// Back to the default adapter, with no objects, records, chosen results or hooks.
void ResetD3d();

} // namespace layer
