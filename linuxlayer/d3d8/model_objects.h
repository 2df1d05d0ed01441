// Inside the Linux layer: the Direct3D 8 model's objects and the state they share. Every
// call goes through a ModelCall (model_call.h).
#pragma once

#include "linuxlayer/control/d3d8_control.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace layer {

// A name for the trace and a reference count. The count starts at one, for whoever made
// the object; FinalRelease runs when it returns to zero, and the object stays with the
// model until ResetD3d.
class ModelObject {
public:
    explicit ModelObject(std::string name) : m_name(std::move(name)) {}
    virtual ~ModelObject() = default;
    ModelObject(const ModelObject&) = delete;
    ModelObject& operator=(const ModelObject&) = delete;

    const std::string& Name() const { return m_name; }
    ULONG References() const { return m_references; }
    bool Alive() const { return m_references > 0; }

    // The model's own references, which the trace does not show.
    void Hold() { ++m_references; }
    void Drop();

protected:
    // IUnknown's AddRef and Release, traced.
    ULONG TracedAddRef();
    ULONG TracedRelease();
    virtual void FinalRelease() {}

private:
    std::string m_name;
    ULONG m_references = 1;
};

class DeviceModel;
class TextureModel;

class Direct3DModel final : public IDirect3D8, public ModelObject {
public:
    using ModelObject::ModelObject;

    ULONG WINAPI AddRef() override { return TracedAddRef(); }
    ULONG WINAPI Release() override { return TracedRelease(); }
    UINT WINAPI GetAdapterCount() override;
    UINT WINAPI GetAdapterModeCount(UINT Adapter) override;
    HRESULT WINAPI EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) override;
    HRESULT WINAPI GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    HRESULT WINAPI CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                                   D3DFORMAT BackBufferFormat, BOOL Windowed) override;
    HRESULT WINAPI CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType,
                                     D3DFORMAT AdapterFormat, DWORD Usage,
                                     D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
    HRESULT WINAPI CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                          D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat,
                                          D3DFORMAT DepthStencilFormat) override;
    HRESULT WINAPI GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) override;
    HRESULT WINAPI CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                DWORD BehaviorFlags,
                                D3DPRESENT_PARAMETERS* pPresentationParameters,
                                IDirect3DDevice8** ppReturnedDeviceInterface) override;
};

class DeviceModel final : public IDirect3DDevice8, public ModelObject {
public:
    static constexpr DWORD FirstShaderHandle = 0x101;
    static constexpr DWORD StageCount = 8;

    // Holds the Direct3D object until its own last release. A full-screen device puts the
    // adapter in its mode for as long as it lives. The textures bound to its stages hold
    // no reference of it: a texture released while bound leaves its stage, and its device,
    // as the runtime does.
    DeviceModel(std::string name, Direct3DModel& d3d,
                const D3DDEVICE_CREATION_PARAMETERS& creation,
                const D3DPRESENT_PARAMETERS& parameters);

    bool FullScreen() const { return !m_parameters.Windowed; }
    D3DDISPLAYMODE Mode() const;
    const TextureModel* Bound(DWORD stage) const { return m_stages[stage]; }
    // The device's application was deactivated (another application took the activation,
    // or its last visible window went) or is active again: a full-screen device is lost
    // and its window minimised, and once back it waits for a Reset. A windowed device goes
    // on as it was.
    void ApplicationActivated(bool active);

    ULONG WINAPI AddRef() override { return TracedAddRef(); }
    ULONG WINAPI Release() override { return TracedRelease(); }
    HRESULT WINAPI TestCooperativeLevel() override;
    HRESULT WINAPI GetDirect3D(IDirect3D8** ppD3D8) override;
    HRESULT WINAPI GetDeviceCaps(D3DCAPS8* pCaps) override;
    HRESULT WINAPI GetDisplayMode(D3DDISPLAYMODE* pMode) override;
    HRESULT WINAPI GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override;
    HRESULT WINAPI Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT WINAPI Present(const RECT* pSourceRect, const RECT* pDestRect,
                           HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) override;
    HRESULT WINAPI CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                 D3DFORMAT Format, D3DPOOL Pool,
                                 IDirect3DTexture8** ppTexture) override;
    HRESULT WINAPI BeginScene() override;
    HRESULT WINAPI EndScene() override;
    HRESULT WINAPI Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                         float Z, DWORD Stencil) override;
    HRESULT WINAPI SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT WINAPI SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
    HRESULT WINAPI DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                   const void* pVertexStreamZeroData,
                                   UINT VertexStreamZeroStride) override;
    HRESULT WINAPI CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction,
                                      DWORD* pHandle, DWORD Usage) override;
    HRESULT WINAPI SetVertexShader(DWORD Handle) override;
    HRESULT WINAPI DeleteVertexShader(DWORD Handle) override;
    HRESULT WINAPI GetVertexShaderDeclaration(DWORD Handle, void* pData,
                                              DWORD* pSizeOfData) override;
    HRESULT WINAPI SetVertexShaderConstant(DWORD Register, const void* pConstantData,
                                           DWORD ConstantCount) override;

private:
    // Lost from the application's deactivation until it is back, then not reset until a
    // Reset mends it.
    enum class State { Operational, Lost, NotReset };

    void FinalRelease() override;
    // A texture of the device's in the default pool is alive, which a Reset cannot keep.
    bool HoldsDefaultPoolTexture() const;
    bool HasDepthBuffer() const { return m_parameters.EnableAutoDepthStencil != FALSE; }
    // The handle's shader, if it is one that CreateVertexShader gave and no
    // DeleteVertexShader took back.
    bool LiveShader(DWORD handle) const;

    Direct3DModel& m_d3d;
    D3DDEVICE_CREATION_PARAMETERS m_creation;
    D3DPRESENT_PARAMETERS m_parameters;
    std::array<TextureModel*, StageCount> m_stages = {};
    bool m_inScene = false;
    State m_state = State::Operational;
    // One entry per handle ever given, from FirstShaderHandle up: true while it is live. A
    // deleted handle is given again, the last deleted first, as Wine gives them.
    std::vector<bool> m_shaders;
    // The declaration of each handle's shader, to its end token.
    std::vector<std::vector<DWORD>> m_declarations;
    std::vector<DWORD> m_deletedShaders;
};

class TextureModel final : public IDirect3DTexture8, public ModelObject {
public:
    // Holds the device until its own last release.
    TextureModel(std::string name, DeviceModel& device, UINT width, UINT height,
                 D3DFORMAT format, D3DPOOL pool);

    const DeviceModel& Device() const { return m_device; }
    D3DPOOL Pool() const { return m_pool; }
    bool Locked() const { return m_locked; }
    // What it holds; after its last release only while the model still keeps its texels.
    TextureRecord Record() const;
    size_t StorageBytes() const { return m_storageBytes; }
    // Frees the texels of a released texture, to keep the model's memory bounded.
    void LetTexelsGo();

    ULONG WINAPI AddRef() override { return TracedAddRef(); }
    ULONG WINAPI Release() override { return TracedRelease(); }
    DWORD WINAPI GetLevelCount() override;
    HRESULT WINAPI LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                            DWORD Flags) override;
    HRESULT WINAPI UnlockRect(UINT Level) override;

private:
    void FinalRelease() override;
    // The first byte outside the texels that no longer holds its guard value, or -1.
    long FirstOverwrittenGuard() const;
    // Checks, as a lock ends, that nothing was written where it may not be.
    void CheckWrites() const;

    DeviceModel& m_device;
    UINT m_width;
    UINT m_height;
    D3DFORMAT m_format;
    D3DPOOL m_pool;
    UINT m_rowBytes;
    UINT m_pitch;
    // The rows at m_pitch, then a tail of guard bytes, a row or a page, whichever is longer.
    size_t m_storageBytes;
    std::unique_ptr<uint8_t[]> m_bytes;
    bool m_texelsGone = false;
    bool m_locked = false;
    // The bytes as a read-only lock found them, to see a write through it at the unlock.
    std::vector<uint8_t> m_readOnlyBytes;
    bool m_readOnly = false;
};

struct D3dState {
    D3dSettings settings;
    std::map<std::pair<D3dCall, int>, HRESULT> nthResults;
    std::array<std::optional<HRESULT>, D3dCallCount> everyResult;
    std::array<std::function<void()>, D3dCallCount> hooks;
    std::array<int, D3dCallCount> calls = {};
    std::vector<CheckRecord> checks;
    std::vector<DeviceCreation> creations;
    DrawingCalls drawing;
    std::vector<std::unique_ptr<ModelObject>> objects;
    std::map<std::string, int> madeOfKind; // "d3d", "device", "texture"
    // The full-screen devices alive, in the order they were made, so that the display mode
    // is found without going through every object: a program may hold many textures.
    std::vector<const DeviceModel*> fullScreenDevices;
    // The released textures whose texels are still kept, the last released at the back,
    // and the bytes they hold: at most ReleasedTextureBytes.
    std::deque<TextureModel*> releasedTextures;
    size_t releasedTextureBytes = 0;
};
D3dState& D3dModel();
// The object of that name, alive or not, or null.
const ModelObject* FindObject(const std::string& name);

// A new object of the model, named after its kind and number: "device:2".
template <typename Object, typename... Arguments>
Object& MakeObject(const std::string& kind, Arguments&&... arguments) {
    D3dState& state = D3dModel();
    const std::string name = kind + ":" + std::to_string(++state.madeOfKind[kind]);
    auto object = std::make_unique<Object>(name, std::forward<Arguments>(arguments)...);
    Object& made = *object;
    state.objects.push_back(std::move(object));
    return made;
}

// The model of module loading says when d3d8.dll is loaded and when no longer: a call of
// the objects' code outside that time is a model error.
void SetD3d8Loaded(bool loaded);

// The hook by which the Win32 model tells every device alive of the application's
// activation, registered with it as the model's state is first made.
void ApplicationActivationChanged(bool active);

// The adapter's display mode: the desktop's, or that of the full-screen device alive.
D3DDISPLAYMODE CurrentDisplayMode();
bool HasModeFormat(D3DFORMAT format);
// A format that a display mode can have.
bool IsDisplayFormat(D3DFORMAT format);
// The adapter draws into a back buffer of this format on a display of that one: the same
// format, or the same with alpha.
bool DrawsInto(D3DFORMAT backBuffer, D3DFORMAT display);
// The display format that a full-screen back buffer of this format puts the display in:
// the same, without alpha.
D3DFORMAT DisplayFormatFor(D3DFORMAT backBuffer);
bool Supports(const std::vector<D3DFORMAT>& formats, D3DFORMAT format);
// The bytes a texel of a texture format takes, or 0 for one the model cannot hold.
UINT TexelBytes(D3DFORMAT format);

} // namespace layer
