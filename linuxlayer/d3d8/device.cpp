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
#include "linuxlayer/d3d8/model_call.h"
#include "linuxlayer/d3d8/model_objects.h"
#include "linuxlayer/d3d8/value_names.h"
#include "linuxlayer/d3d8/vertex_shader_tokens.h"

#include <cstring>
#include <string>
#include <vector>

namespace layer {
namespace {

std::string List(const std::vector<std::string>& items) {
    std::string list = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        list += (i == 0 ? "" : ", ") + items[i];
    }
    return list + "}";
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
HRESULT FillRecord(D3dCall entered, const ModelObject& device, Record* out,
                   const Record& value) {
    ModelCall call(entered, &device);
    call.RefuseUnmodelled(out == nullptr, "no record to fill");
    if (call.Going()) {
        *out = value;
    }
    return call.Return();
}

} // namespace

DeviceModel::DeviceModel(std::string name, Direct3DModel& d3d,
                         const D3DDEVICE_CREATION_PARAMETERS& creation,
                         const D3DPRESENT_PARAMETERS& parameters)
    : ModelObject(std::move(name)), m_d3d(d3d), m_creation(creation), m_parameters(parameters) {
    m_d3d.Hold();
    if (FullScreen()) {
        D3dModel().fullScreenDevices.push_back(this);
    }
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
    const std::vector<const DeviceModel*>& devices = D3dModel().fullScreenDevices;
    return devices.empty() ? D3d().desktop : devices.front()->Mode();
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
    std::erase(D3dModel().fullScreenDevices, this);
    m_d3d.Drop();
}

bool DeviceModel::LiveShader(DWORD handle) const {
    const DWORD index = handle - FirstShaderHandle;
    return handle >= FirstShaderHandle && index < m_shaders.size() && m_shaders[index];
}

HRESULT DeviceModel::GetDirect3D(IDirect3D8** ppD3D8) {
    ModelCall call(D3dCall::GetDirect3D, this);
    call.RefuseUnmodelled(ppD3D8 == nullptr, "no place for the object");
    if (call.Going()) {
        m_d3d.Hold(); // the caller's, to be released
        *ppD3D8 = &m_d3d;
    }
    return call.Return([] { return ""; },
                       [&] { return call.Going() ? " " + m_d3d.Name() : ""; });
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
    ModelCall call(D3dCall::Present, this);
    call.RefuseWhen(m_state != State::Operational, D3DERR_DEVICELOST);
    return call.Return([&] {
        return Pointer(pSourceRect) + ", " + Pointer(pDestRect) + ", " +
               Handle(hDestWindowOverride) + ", " + Pointer(pDirtyRegion);
    });
}

// One level, no usage, in a format of the adapter's texture list, within its caps. A
// texture of more levels, or of Levels 0 for the whole chain, or of a usage (a render
// target, a dynamic texture) is not modelled.
HRESULT DeviceModel::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                   D3DFORMAT Format, D3DPOOL Pool,
                                   IDirect3DTexture8** ppTexture) {
    ModelCall call(D3dCall::CreateTexture, this);
    if (call.Going() && Levels != 1) {
        ReportModelError("CreateTexture of " + std::to_string(Levels) +
                         " levels: the model holds single-level textures");
        call.Answer(D3DERR_INVALIDCALL);
    }
    call.RefuseUnmodelled(ppTexture == nullptr, "no place for the texture");
    call.RefuseUnmodelled(Usage != 0, "usage " + Hex(Usage));
    const bool valid = (Pool == D3DPOOL_MANAGED || Pool == D3DPOOL_DEFAULT) &&
                       Supports(D3d().textureFormats, Format) && TexelBytes(Format) != 0;
    call.RefuseWhen(!valid, D3DERR_INVALIDCALL);
    call.Follow(SizeResult(Width, Height));
    const TextureModel* made = nullptr;
    if (call.Going()) {
        TextureModel& texture =
            MakeObject<TextureModel>("texture", *this, Width, Height, Format, Pool);
        made = &texture;
        *ppTexture = &texture;
    }
    return call.Return(
        [&] {
            return std::to_string(Width) + ", " + std::to_string(Height) + ", " +
                   std::to_string(Levels) + ", " + Hex(Usage) + ", " + FormatName(Format) +
                   ", " + PoolName(Pool);
        },
        [&] { return made == nullptr ? "" : " " + made->Name(); });
}

// Scenes do not nest, and only a scene begun can end.
HRESULT DeviceModel::BeginScene() {
    ModelCall call(D3dCall::BeginScene, this);
    call.RefuseWhen(m_inScene, D3DERR_INVALIDCALL);
    if (call.Going()) {
        m_inScene = true;
    }
    return call.Return();
}

HRESULT DeviceModel::EndScene() {
    ModelCall call(D3dCall::EndScene, this);
    call.RefuseWhen(!m_inScene, D3DERR_INVALIDCALL);
    if (call.Going()) {
        m_inScene = false;
    }
    return call.Return();
}

// The depth and stencil planes can be cleared only on a device with a depth buffer. (Wine
// clears the stencil plane of a depth buffer without one, such as D16, without a word.)
HRESULT DeviceModel::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                           float Z, DWORD Stencil) {
    ModelCall call(D3dCall::Clear, this);
    call.RefuseWhen((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && !HasDepthBuffer(),
                    D3DERR_INVALIDCALL);
    return call.Return([&] {
        return std::to_string(Count) + ", " + Pointer(pRects) + ", " + Hex(Flags) + ", " +
               Hex(Color) + ", " + Float(Z) + ", " + std::to_string(Stencil);
    });
}

HRESULT DeviceModel::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    const ModelCall call(D3dCall::SetRenderState, this);
    if (Recording()) {
        D3dModel().drawing.renderStates.push_back({State, Value, call.Result()});
    }
    return call.Return([&] { return std::to_string(State) + ", " + std::to_string(Value); });
}

// Binding holds no reference of the texture's: its count stays what its owner holds. The
// documentation's stages go from 0 to 7; Wine takes higher ones too.
HRESULT DeviceModel::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) {
    ModelCall call(D3dCall::SetTexture, this);
    // The model makes no textures but its own.
    auto* texture = static_cast<TextureModel*>(static_cast<IDirect3DTexture8*>(pTexture));
    if (call.Going() && texture != nullptr) {
        if (!texture->Alive() || &texture->Device() != this) {
            ReportModelError(
                texture->Name() + " bound to " + Name() +
                (texture->Alive() ? ", which did not make it" : " after its last reference"));
            call.Answer(D3DERR_INVALIDCALL);
        } else if (texture->Locked()) {
            ReportModelError(texture->Name() + " bound while locked");
            call.Answer(D3DERR_INVALIDCALL);
        }
    }
    call.RefuseWhen(Stage >= StageCount, D3DERR_INVALIDCALL);
    if (call.Going()) {
        m_stages[Stage] = texture;
    }
    return call.Return([&] {
        return std::to_string(Stage) + ", " + (texture == nullptr ? "null" : texture->Name());
    });
}

HRESULT DeviceModel::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                     const void* pVertexStreamZeroData,
                                     UINT VertexStreamZeroStride) {
    const ModelCall call(D3dCall::DrawPrimitiveUP, this);
    if (Recording()) {
        D3dModel().drawing.draws.push_back({PrimitiveType, PrimitiveCount,
                                            pVertexStreamZeroData, VertexStreamZeroStride,
                                            call.Result()});
    }
    return call.Return([&] {
        return std::to_string(PrimitiveType) + ", " + std::to_string(PrimitiveCount) + ", " +
               Pointer(pVertexStreamZeroData) + ", " + std::to_string(VertexStreamZeroStride);
    });
}

// A null function is the fixed-function shader of the declaration alone.
HRESULT DeviceModel::CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction,
                                        DWORD* pHandle, DWORD Usage) {
    ModelCall call(D3dCall::CreateVertexShader, this);
    call.RefuseUnmodelled(pDeclaration == nullptr, "no declaration");
    call.RefuseUnmodelled(pHandle == nullptr, "no place for the handle");
    const std::string refusal =
        call.Going() && pFunction != nullptr ? VertexShaderRefusal(pFunction) : "";
    call.RefuseWhen(!refusal.empty(), D3DERR_INVALIDCALL);
    const TokenStream declaration = ReadDeclaration(pDeclaration);
    if (call.Going()) {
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
    if (!Recording()) {
        return call.Return();
    }
    const TokenStream function = ReadFunction(pFunction);
    D3dModel().drawing.shaderCreations.push_back({declaration.tokens, function.tokens, Usage,
                                                  call.Result(), call.Going() ? *pHandle : 0});
    return call.Return(
        [&] {
            return TokensText(pDeclaration, declaration) + ", " +
                   TokensText(pFunction, function) + ", " +
                   (pHandle == nullptr ? "null" : "handle") + ", " + Hex(Usage);
        },
        [&] { return refusal.empty() ? "" : " (" + refusal + ")"; });
}

HRESULT DeviceModel::SetVertexShader(DWORD Handle) {
    ModelCall call(D3dCall::SetVertexShader, this);
    call.RefuseWhen(!LiveShader(Handle), D3DERR_INVALIDCALL);
    if (Recording()) {
        D3dModel().drawing.shaderSelections.push_back({Handle, call.Result()});
    }
    return call.Return([&] { return Hex(Handle); });
}

HRESULT DeviceModel::DeleteVertexShader(DWORD Handle) {
    ModelCall call(D3dCall::DeleteVertexShader, this);
    call.RefuseWhen(!LiveShader(Handle), D3DERR_INVALIDCALL);
    if (call.Going()) {
        m_shaders[Handle - FirstShaderHandle] = false;
        m_deletedShaders.push_back(Handle);
    }
    return call.Return([&] { return Hex(Handle); });
}

// The declaration as the device read it, to its end token; with no data, its size in
// bytes, and with too little room for it, an invalid call that changes nothing. A copy
// leaves the size the caller gave, as Wine's does.
HRESULT DeviceModel::GetVertexShaderDeclaration(DWORD Handle, void* pData, DWORD* pSizeOfData) {
    ModelCall call(D3dCall::GetVertexShaderDeclaration, this);
    call.RefuseUnmodelled(pSizeOfData == nullptr, "no size");
    call.RefuseWhen(!LiveShader(Handle), D3DERR_INVALIDCALL);
    if (call.Going()) {
        const std::vector<DWORD>& declaration = m_declarations[Handle - FirstShaderHandle];
        const auto bytes = static_cast<DWORD>(declaration.size() * sizeof(DWORD));
        call.RefuseWhen(pData != nullptr && *pSizeOfData < bytes, D3DERR_INVALIDCALL);
        if (call.Going()) {
            if (pData != nullptr) {
                std::memcpy(pData, declaration.data(), bytes);
            } else {
                *pSizeOfData = bytes;
            }
        }
    }
    return call.Return([&] { return Hex(Handle) + ", " + Pointer(pData); });
}

// The constants as the device reads them: four floats a register, each traced with the
// digits that read back as the same float. The registers end at the adapter's
// MaxVertexShaderConst.
HRESULT DeviceModel::SetVertexShaderConstant(DWORD Register, const void* pConstantData,
                                             DWORD ConstantCount) {
    ModelCall call(D3dCall::SetVertexShaderConstant, this);
    call.RefuseWhen(uint64_t{Register} + ConstantCount > D3d().caps.MaxVertexShaderConst,
                    D3DERR_INVALIDCALL);
    if (!Recording()) {
        return call.Return();
    }
    const auto* data = static_cast<const float*>(pConstantData);
    D3dModel().drawing.shaderConstants.push_back(
        {Register, ConstantCount, {data, data + 4 * ConstantCount}, call.Result()});
    return call.Return([&] {
        std::vector<std::string> floats;
        for (DWORD i = 0; i < 4 * ConstantCount; ++i) {
            floats.push_back(Float(data[i]));
        }
        return std::to_string(Register) + ", " + List(floats) + ", " +
               std::to_string(ConstantCount);
    });
}

} // namespace layer
