// The model's device: each of the program's calls is traced as "Method(arguments) ->
// result", with the data it is handed read as a device would read it, and refused where
// the runtime refuses it: a scene begun twice or ended outside one, a depth buffer cleared
// that the device lacks, a shader function of another version or with an unknown
// instruction, a shader handle that names no shader, constant registers beyond the
// adapter's. The engine's calls answer from the adapter's state, make textures and bind
// them. A full-screen device puts the adapter in its mode while it lives; while it is
// lost (device_loss.cpp) it presents nothing.
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/d3d8/model_objects.h"
#include "linuxlayer/d3d8/value_names.h"
#include "linuxlayer/d3d8/vertex_shader_tokens.h"

#include <cstring>
#include <string>
#include <vector>

namespace layer {
namespace {

// How far the device reads a token stream that never ends before it gives up.
constexpr size_t MaxTokens = 4096;

std::string List(const std::vector<std::string>& items) {
    std::string list = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        list += (i == 0 ? "" : ", ") + items[i];
    }
    return list + "}";
}

struct TokenStream {
    std::vector<DWORD> tokens;
    bool ended = false;
};

// Reads a token stream to its end token, as the device does. Some tokens are followed by
// a payload of DWORDs that may hold any bits, the end token's included.
TokenStream ReadTokens(const DWORD* tokens, DWORD endToken, DWORD (*payloadAfter)(DWORD)) {
    TokenStream read;
    if (tokens == nullptr) {
        return read;
    }
    for (size_t i = 0; i < MaxTokens && !read.ended; ++i) {
        const DWORD token = tokens[i];
        read.tokens.push_back(token);
        read.ended = token == endToken;
        const DWORD payload = read.ended ? 0 : payloadAfter(token);
        for (DWORD k = 0; k < payload; ++k) {
            read.tokens.push_back(tokens[++i]);
        }
    }
    return read;
}

std::string TokensText(const DWORD* stream, const TokenStream& read) {
    if (stream == nullptr) {
        return "null";
    }
    std::vector<std::string> tokens;
    for (const DWORD token : read.tokens) {
        tokens.push_back(Hex(token));
    }
    return List(tokens) + (read.ended ? "" : " unterminated");
}

// In a declaration, a constant token (type 4 in bits 29-31) is followed by four DWORDs per
// constant; the declaration ends at D3DVSD_END().
DWORD DeclarationPayload(DWORD token) {
    return token >> 29 == 4 ? 4 * (token >> 25 & 0xF) : 0;
}
constexpr DWORD DeclarationEnd = 0xFFFFFFFF;

// In a function, a comment token carries the number of DWORDs that follow it in bits
// 16-30; the function ends at D3DVS_END().
DWORD FunctionPayload(DWORD token) {
    return (token & 0x8000FFFF) == 0x0000FFFE ? token >> 16 & 0x7FFF : 0;
}
constexpr DWORD FunctionEnd = 0x0000FFFF;

// A texture's size within the adapter's texture capabilities: D3D_OK, D3DERR_NOTAVAILABLE
// for a side beyond the largest, as Wine answers, or D3DERR_INVALIDCALL for a size the caps
// rule out otherwise.
HRESULT SizeResult(UINT width, UINT height) {
    const D3DCAPS8& caps = D3d().caps;
    const auto powerOfTwo = [](UINT side) { return (side & (side - 1)) == 0; };
    const UINT longer = width > height ? width : height;
    const UINT shorter = width > height ? height : width;
    if ((caps.MaxTextureWidth != 0 && width > caps.MaxTextureWidth) ||
        (caps.MaxTextureHeight != 0 && height > caps.MaxTextureHeight)) {
        return D3DERR_NOTAVAILABLE;
    }
    const bool fits =
        width > 0 && height > 0 &&
        ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) == 0 ||
         (powerOfTwo(width) && powerOfTwo(height))) &&
        ((caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) == 0 || width == height) &&
        (caps.MaxTextureAspectRatio == 0 || longer <= shorter * caps.MaxTextureAspectRatio);
    return fits ? D3D_OK : D3DERR_INVALIDCALL;
}

// A call that copies a record of the device's into the caller's; a null pointer is an
// invalid call.
template <typename Record>
HRESULT FillRecord(D3dCall call, const ModelObject& device, Record* out, const Record& value) {
    HRESULT hr = EnterCall(call, &device);
    if (SUCCEEDED(hr) && out == nullptr) {
        hr = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(hr)) {
        *out = value;
    }
    Log(std::string(CallName(call)) + "() -> " + Result(hr));
    return LeaveCall(call, hr);
}

} // namespace

DeviceModel::DeviceModel(std::string name, Direct3DModel& d3d,
                         const D3DDEVICE_CREATION_PARAMETERS& creation,
                         const D3DPRESENT_PARAMETERS& parameters)
    : ModelObject(std::move(name)), m_d3d(d3d), m_creation(creation), m_parameters(parameters) {
    m_d3d.Hold();
}

// The listed mode that the back buffer matches, at the rate asked for, or at the list's
// own when none was.
D3DDISPLAYMODE DeviceModel::Mode() const {
    D3DDISPLAYMODE mode{m_parameters.BackBufferWidth, m_parameters.BackBufferHeight,
                        m_parameters.FullScreen_RefreshRateInHz,
                        DisplayFormatFor(m_parameters.BackBufferFormat)};
    for (const D3DDISPLAYMODE& listed : D3d().modes) {
        if (mode.RefreshRate == 0 && listed.Width == mode.Width &&
            listed.Height == mode.Height && listed.Format == mode.Format) {
            mode.RefreshRate = listed.RefreshRate;
        }
    }
    return mode;
}

D3DDISPLAYMODE CurrentDisplayMode() {
    for (const auto& object : D3dModel().objects) {
        const auto* device = dynamic_cast<const DeviceModel*>(object.get());
        if (device != nullptr && device->Alive() && device->FullScreen()) {
            return device->Mode();
        }
    }
    return D3d().desktop;
}

std::string BoundTexture(const std::string& device, DWORD stage) {
    const auto* found = dynamic_cast<const DeviceModel*>(FindObject(device));
    if (found == nullptr || stage >= DeviceModel::StageCount ||
        found->Bound(stage) == nullptr) {
        return "";
    }
    return found->Bound(stage)->Name();
}

void DeviceModel::FinalRelease() {
    m_stages = {};
    m_d3d.Drop();
}

bool DeviceModel::LiveShader(DWORD handle) const {
    const DWORD index = handle - FirstShaderHandle;
    return handle >= FirstShaderHandle && index < m_shaders.size() && m_shaders[index];
}

template <typename Arguments, typename Record>
HRESULT DeviceModel::Plain(D3dCall call, const char* name, const Arguments& arguments,
                           const Record& record) {
    const HRESULT hr = EnterCall(call, this);
    if (Recording()) {
        record(hr);
        Log(std::string(name) + "(" + arguments() + ") -> " + Result(hr));
    }
    return LeaveCall(call, hr);
}

HRESULT DeviceModel::GetDirect3D(IDirect3D8** ppD3D8) {
    HRESULT hr = EnterCall(D3dCall::GetDirect3D, this);
    if (SUCCEEDED(hr) && ppD3D8 == nullptr) {
        hr = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(hr)) {
        m_d3d.Hold(); // the caller's, to be released
        *ppD3D8 = &m_d3d;
    }
    Log("GetDirect3D() -> " + Result(hr) + (SUCCEEDED(hr) ? " " + m_d3d.Name() : ""));
    return LeaveCall(D3dCall::GetDirect3D, hr);
}

HRESULT DeviceModel::GetDeviceCaps(D3DCAPS8* pCaps) {
    D3DCAPS8 caps = D3d().caps;
    caps.AdapterOrdinal = m_creation.AdapterOrdinal;
    return FillRecord(D3dCall::DeviceGetDeviceCaps, *this, pCaps, caps);
}

HRESULT DeviceModel::GetDisplayMode(D3DDISPLAYMODE* pMode) {
    return FillRecord(D3dCall::GetDisplayMode, *this, pMode, CurrentDisplayMode());
}

HRESULT DeviceModel::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) {
    return FillRecord(D3dCall::GetCreationParameters, *this, pParameters, m_creation);
}

// The other calls of a lost device succeed and draw nothing, as the runtime's do.
HRESULT DeviceModel::Present(const RECT* pSourceRect, const RECT* pDestRect,
                             HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) {
    HRESULT hr = EnterCall(D3dCall::Present, this);
    if (SUCCEEDED(hr) && m_state != State::Operational) {
        hr = D3DERR_DEVICELOST;
    }
    if (Recording()) {
        Log("Present(" + Pointer(pSourceRect) + ", " + Pointer(pDestRect) + ", " +
            Handle(hDestWindowOverride) + ", " + Pointer(pDirtyRegion) + ") -> " + Result(hr));
    }
    return LeaveCall(D3dCall::Present, hr);
}

// One level, no usage, in a format of the adapter's texture list, within its caps. A
// texture of more levels, or of Levels 0 for the whole chain, is not modelled.
HRESULT DeviceModel::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                   D3DFORMAT Format, D3DPOOL Pool,
                                   IDirect3DTexture8** ppTexture) {
    HRESULT hr = EnterCall(D3dCall::CreateTexture, this);
    if (SUCCEEDED(hr) && Levels != 1) {
        ReportModelError("CreateTexture of " + std::to_string(Levels) +
                         " levels: the model holds single-level textures");
        hr = D3DERR_INVALIDCALL;
    }
    const bool valid = ppTexture != nullptr && Usage == 0 &&
                       (Pool == D3DPOOL_MANAGED || Pool == D3DPOOL_DEFAULT) &&
                       Supports(D3d().textureFormats, Format) && TexelBytes(Format) != 0;
    if (SUCCEEDED(hr)) {
        hr = valid ? SizeResult(Width, Height) : D3DERR_INVALIDCALL;
    }
    std::string made;
    if (SUCCEEDED(hr)) {
        TextureModel& texture =
            MakeObject<TextureModel>("texture", *this, Width, Height, Format, Pool);
        made = " " + texture.Name();
        *ppTexture = &texture;
    }
    Log("CreateTexture(" + std::to_string(Width) + ", " + std::to_string(Height) + ", " +
        std::to_string(Levels) + ", " + Hex(Usage) + ", " + FormatName(Format) + ", " +
        PoolName(Pool) + ") -> " + Result(hr) + made);
    return LeaveCall(D3dCall::CreateTexture, hr);
}

// Scenes do not nest, and only a scene begun can end.
HRESULT DeviceModel::BeginScene() {
    HRESULT hr = EnterCall(D3dCall::BeginScene, this);
    if (SUCCEEDED(hr) && m_inScene) {
        hr = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(hr)) {
        m_inScene = true;
    }
    if (Recording()) {
        Log("BeginScene() -> " + Result(hr));
    }
    return LeaveCall(D3dCall::BeginScene, hr);
}

HRESULT DeviceModel::EndScene() {
    HRESULT hr = EnterCall(D3dCall::EndScene, this);
    if (SUCCEEDED(hr) && !m_inScene) {
        hr = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(hr)) {
        m_inScene = false;
    }
    if (Recording()) {
        Log("EndScene() -> " + Result(hr));
    }
    return LeaveCall(D3dCall::EndScene, hr);
}

// The depth and stencil planes can be cleared only on a device with a depth buffer. (Wine
// clears the stencil plane of a depth buffer without one, such as D16, without a word.)
HRESULT DeviceModel::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                           float Z, DWORD Stencil) {
    HRESULT hr = EnterCall(D3dCall::Clear, this);
    if (SUCCEEDED(hr) && (Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 &&
        !HasDepthBuffer()) {
        hr = D3DERR_INVALIDCALL;
    }
    if (Recording()) {
        Log("Clear(" + std::to_string(Count) + ", " + Pointer(pRects) + ", " + Hex(Flags) +
            ", " + Hex(Color) + ", " + Float(Z) + ", " + std::to_string(Stencil) + ") -> " +
            Result(hr));
    }
    return LeaveCall(D3dCall::Clear, hr);
}

HRESULT DeviceModel::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    return Plain(
        D3dCall::SetRenderState, "SetRenderState",
        [&] { return std::to_string(State) + ", " + std::to_string(Value); },
        [&](HRESULT hr) {
            D3dModel().drawing.renderStates.push_back({State, Value, hr});
        });
}

// Binding holds no reference of the texture's: its count stays what its owner holds. The
// documentation's stages go from 0 to 7; Wine takes higher ones too.
HRESULT DeviceModel::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) {
    HRESULT hr = EnterCall(D3dCall::SetTexture, this);
    // The model makes no textures but its own.
    auto* texture = static_cast<TextureModel*>(static_cast<IDirect3DTexture8*>(pTexture));
    if (SUCCEEDED(hr) && texture != nullptr) {
        if (!texture->Alive() || &texture->Device() != this) {
            ReportModelError(
                texture->Name() + " bound to " + Name() +
                (texture->Alive() ? ", which did not make it" : " after its last reference"));
            hr = D3DERR_INVALIDCALL;
        } else if (texture->Locked()) {
            ReportModelError(texture->Name() + " bound while locked");
            hr = D3DERR_INVALIDCALL;
        }
    }
    if (SUCCEEDED(hr) && Stage >= StageCount) {
        hr = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(hr)) {
        m_stages[Stage] = texture;
    }
    if (Recording()) {
        Log("SetTexture(" + std::to_string(Stage) + ", " +
            (texture == nullptr ? "null" : texture->Name()) + ") -> " + Result(hr));
    }
    return LeaveCall(D3dCall::SetTexture, hr);
}

HRESULT DeviceModel::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                     const void* pVertexStreamZeroData,
                                     UINT VertexStreamZeroStride) {
    return Plain(
        D3dCall::DrawPrimitiveUP, "DrawPrimitiveUP",
        [&] {
            return std::to_string(PrimitiveType) + ", " + std::to_string(PrimitiveCount) +
                   ", " + Pointer(pVertexStreamZeroData) + ", " +
                   std::to_string(VertexStreamZeroStride);
        },
        [&](HRESULT hr) {
            D3dModel().drawing.draws.push_back({PrimitiveType, PrimitiveCount,
                                                pVertexStreamZeroData, VertexStreamZeroStride,
                                                hr});
        });
}

// A null function is the fixed-function shader of the declaration alone.
HRESULT DeviceModel::CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction,
                                        DWORD* pHandle, DWORD Usage) {
    HRESULT hr = EnterCall(D3dCall::CreateVertexShader, this);
    const std::string refusal = pFunction != nullptr ? VertexShaderRefusal(pFunction) : "";
    if (SUCCEEDED(hr) && (pDeclaration == nullptr || pHandle == nullptr || !refusal.empty())) {
        hr = D3DERR_INVALIDCALL;
    }
    const TokenStream declaration =
        ReadTokens(pDeclaration, DeclarationEnd, DeclarationPayload);
    if (SUCCEEDED(hr)) {
        if (m_deletedShaders.empty()) {
            m_shaders.push_back(true);
            m_declarations.push_back(declaration.tokens);
            *pHandle = FirstShaderHandle + static_cast<DWORD>(m_shaders.size() - 1);
        } else {
            *pHandle = m_deletedShaders.back();
            m_deletedShaders.pop_back();
            m_shaders[*pHandle - FirstShaderHandle] = true;
            m_declarations[*pHandle - FirstShaderHandle] = declaration.tokens;
        }
    }
    if (Recording()) {
        const TokenStream function = ReadTokens(pFunction, FunctionEnd, FunctionPayload);
        D3dModel().drawing.shaderCreations.push_back(
            {declaration.tokens, function.tokens, Usage, hr, SUCCEEDED(hr) ? *pHandle : 0});
        Log("CreateVertexShader(" + TokensText(pDeclaration, declaration) + ", " +
            TokensText(pFunction, function) + ", " + (pHandle == nullptr ? "null" : "handle") +
            ", " + Hex(Usage) + ") -> " + Result(hr) +
            (refusal.empty() ? "" : " (" + refusal + ")"));
    }
    return LeaveCall(D3dCall::CreateVertexShader, hr);
}

HRESULT DeviceModel::SetVertexShader(DWORD Handle) {
    HRESULT hr = EnterCall(D3dCall::SetVertexShader, this);
    if (SUCCEEDED(hr) && !LiveShader(Handle)) {
        hr = D3DERR_INVALIDCALL;
    }
    if (Recording()) {
        D3dModel().drawing.shaderSelections.push_back({Handle, hr});
        Log("SetVertexShader(" + Hex(Handle) + ") -> " + Result(hr));
    }
    return LeaveCall(D3dCall::SetVertexShader, hr);
}

HRESULT DeviceModel::DeleteVertexShader(DWORD Handle) {
    HRESULT hr = EnterCall(D3dCall::DeleteVertexShader, this);
    if (SUCCEEDED(hr) && !LiveShader(Handle)) {
        hr = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(hr)) {
        m_shaders[Handle - FirstShaderHandle] = false;
        m_deletedShaders.push_back(Handle);
    }
    Log("DeleteVertexShader(" + Hex(Handle) + ") -> " + Result(hr));
    return LeaveCall(D3dCall::DeleteVertexShader, hr);
}

// The declaration as the device read it, to its end token; with no data, its size in
// bytes, and with too little room for it, an invalid call that changes nothing.
HRESULT DeviceModel::GetVertexShaderDeclaration(DWORD Handle, void* pData, DWORD* pSizeOfData) {
    HRESULT hr = EnterCall(D3dCall::GetVertexShaderDeclaration, this);
    if (SUCCEEDED(hr) && (!LiveShader(Handle) || pSizeOfData == nullptr)) {
        hr = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(hr)) {
        const std::vector<DWORD>& declaration = m_declarations[Handle - FirstShaderHandle];
        const auto bytes = static_cast<DWORD>(declaration.size() * sizeof(DWORD));
        if (pData != nullptr && *pSizeOfData < bytes) {
            hr = D3DERR_INVALIDCALL;
        } else {
            if (pData != nullptr) {
                std::memcpy(pData, declaration.data(), bytes);
            }
            *pSizeOfData = bytes;
        }
    }
    Log("GetVertexShaderDeclaration(" + Hex(Handle) + ", " + Pointer(pData) + ") -> " +
        Result(hr));
    return LeaveCall(D3dCall::GetVertexShaderDeclaration, hr);
}

// The constants as the device reads them: four floats a register, each traced with the
// digits that read back as the same float. The registers end at the adapter's
// MaxVertexShaderConst.
HRESULT DeviceModel::SetVertexShaderConstant(DWORD Register, const void* pConstantData,
                                             DWORD ConstantCount) {
    HRESULT hr = EnterCall(D3dCall::SetVertexShaderConstant, this);
    if (SUCCEEDED(hr) && uint64_t{Register} + ConstantCount > D3d().caps.MaxVertexShaderConst) {
        hr = D3DERR_INVALIDCALL;
    }
    if (Recording()) {
        const auto* data = static_cast<const float*>(pConstantData);
        ShaderConstants constants{
            Register, ConstantCount, {data, data + 4 * ConstantCount}, hr};
        std::vector<std::string> floats;
        for (const float value : constants.values) {
            floats.push_back(Float(value));
        }
        Log("SetVertexShaderConstant(" + std::to_string(Register) + ", " + List(floats) + ", " +
            std::to_string(ConstantCount) + ") -> " + Result(hr));
        D3dModel().drawing.shaderConstants.push_back(std::move(constants));
    }
    return LeaveCall(D3dCall::SetVertexShaderConstant, hr);
}

} // namespace layer
