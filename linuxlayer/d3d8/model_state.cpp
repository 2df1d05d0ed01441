// The Direct3D 8 model's shared state: the adapter's defaults, the results and hooks a
// test chose, the call counts, the records and the objects with their references, and
// whether d3d8.dll, whose code the objects stand for, is loaded.
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/d3d8/model_call.h"
#include "linuxlayer/d3d8/model_objects.h"
#include "linuxlayer/d3d8/value_names.h"
#include "linuxlayer/win32/application_activation.h"

#include <algorithm>

namespace layer {

D3dSettings DefaultD3dSettings() {
    D3dSettings settings;
    settings.adapterCount = 1;
    // The inner loop runs through the sizes for each format, so the list holds six modes: the
    // three in R5G6B5 first, then the three in X8R8G8B8. The desktop set below equals the last of
    // them.
    for (const D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        for (const auto& [width, height] :
             {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
            settings.modes.push_back({width, height, 60, format});
        }
    }
    settings.desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    settings.caps.DeviceType = D3DDEVTYPE_HAL;
    settings.caps.PresentationIntervals =
        D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    settings.caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    settings.caps.TextureCaps = D3DPTEXTURECAPS_POW2;
    settings.caps.MaxTextureWidth = 2048;
    settings.caps.MaxTextureHeight = 2048;
    settings.caps.MaxTextureAspectRatio = 0;
    settings.caps.MaxTextureBlendStages = 8;
    settings.caps.MaxSimultaneousTextures = 8;
    settings.caps.MaxStreamStride = 256;
    settings.caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    settings.caps.MaxVertexShaderConst = 96; // the least that vs.1.1 has
    settings.caps.PixelShaderVersion = D3DPS_VERSION(1, 1);
    // X1R5G5B5 can be drawn into, yet no default mode has it. A full-screen 640x480 back buffer in
    // it therefore passes ModeRefusal's format test and is then answered D3DERR_NOTAVAILABLE for
    // want of a mode.
    settings.renderTargetFormats = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                                    D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
    settings.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                               D3DFMT_A1R5G5B5};
    settings.depthFormats = {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
    settings.pitchPadding = 0;
    return settings;
}

namespace {

// Kept apart from the state that ResetD3d renews: the module model loads and frees d3d8.dll.
bool d3d8Loaded = false;

D3dState FreshState() {
    D3dState state;
    state.settings = DefaultD3dSettings();
    return state;
}

// The per-call arrays hold D3dCallCount entries and are indexed without a bounds check, so the
// value of every D3dCall must lie from zero to below that count.
int Index(D3dCall call) {
    return static_cast<int>(call);
}

} // namespace

D3dState& D3dModel() {
    // Never destroyed: the program's exit-time destructors release objects into it. No
    // device is made before it, so none misses a change of the application's activation.
    static auto* state = [] {
        // Registered inside the static's initialiser, so it happens once; ResetD3d assigns into
        // the same state and need not register again.
        OnApplicationActivation(ApplicationActivationChanged);
        return new D3dState(FreshState());
    }();
    return *state;
}

D3dSettings& D3d() {
    return D3dModel().settings;
}

// nthCall counts from 1 since the last ResetD3d, not from this request: after three calls, 4 means
// the next one.
void SetResult(D3dCall call, int nthCall, HRESULT hr) {
    D3dModel().nthResults[{call, nthCall}] = hr;
}

void SetEveryResult(D3dCall call, HRESULT hr) {
    D3dModel().everyResult[Index(call)] = hr;
}

void OnCall(D3dCall call, std::function<void()> hook) {
    D3dModel().hooks[Index(call)] = std::move(hook);
}

// Refused calls are included, since EnterCall counts before it checks anything.
int Calls(D3dCall call) {
    return D3dModel().calls[Index(call)];
}

const std::vector<CheckRecord>& Checks() {
    return D3dModel().checks;
}

const std::vector<DeviceCreation>& DeviceCreations() {
    return D3dModel().creations;
}

const DrawingCalls& Drawing() {
    return D3dModel().drawing;
}

const ModelObject* FindObject(const std::string& name) {
    for (const auto& object : D3dModel().objects) {
        if (object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

// Zero stands both for a released object and for a name that was never made.
ULONG References(const std::string& object) {
    const ModelObject* found = FindObject(object);
    return found != nullptr ? found->References() : 0;
}

std::vector<std::string> LiveObjects() {
    std::vector<std::string> live;
    for (const auto& object : D3dModel().objects) {
        if (object->Alive()) {
            live.push_back(object->Name());
        }
    }
    return live;
}

// The new state is moved over the old one in place, so references from D3dModel and D3d stay good,
// but every model object is destroyed, even one still referenced, without its FinalRelease.
// Pointers to them must not be used afterwards, and numbering starts again at 1.
void ResetD3d() {
    D3dModel() = FreshState();
}

void ModelObject::Drop() {
    // The count is unsigned, so going below zero would wrap to a huge value and make a dead object
    // look alive.
    if (m_references == 0) {
        ReportModelError("Release of " + m_name + " after its last reference");
        return;
    }
    if (--m_references == 0) {
        FinalRelease();
    }
}

// AddRef and Release bypass EnterCall: they are not counted, run no hook and work whether or not
// d3d8.dll is loaded. A released object is not revived, and the answer is then 0.
ULONG ModelObject::TracedAddRef() {
    if (!Alive()) {
        ReportModelError("AddRef of " + m_name + " after its last reference");
    } else {
        ++m_references;
    }
    Log("AddRef(" + m_name + ") -> " + std::to_string(m_references));
    return m_references;
}

ULONG ModelObject::TracedRelease() {
    // Whatever FinalRelease logs comes before this release's own line. The name can still be read
    // after it because the model keeps the object.
    Drop();
    Log("Release(" + m_name + ") -> " + std::to_string(m_references));
    return m_references;
}

HRESULT EnterCall(D3dCall call, const ModelObject* object) {
    D3dState& state = D3dModel();
    const int nth = ++state.calls[Index(call)];
    if (object != nullptr && !object->Alive()) {
        ReportModelError(std::string(CallName(call)) + " on " + object->Name() +
                         " after its last reference");
        return D3DERR_INVALIDCALL;
    }
    if (!d3d8Loaded) {
        ReportModelError(std::string(CallName(call)) + " while d3d8.dll is not loaded");
        return D3DERR_INVALIDCALL;
    }
    // A result for one numbered call wins over the one for every call. With A set for call 2 and B
    // for every call, calls 1, 2 and 3 give B, A and B.
    if (!state.nthResults.empty()) {
        const auto chosen = state.nthResults.find({call, nth});
        if (chosen != state.nthResults.end()) {
            return chosen->second;
        }
    }
    return state.everyResult[Index(call)].value_or(D3D_OK);
}

void SetD3d8Loaded(bool loaded) {
    d3d8Loaded = loaded;
}

// The hook runs once the result is settled and cannot change it; ModelCall::Give logs the call
// first, so a hook's own trace lines follow it.
HRESULT LeaveCall(D3dCall call, HRESULT hr) {
    const std::function<void()>& hook = D3dModel().hooks[Index(call)];
    if (hook) {
        hook();
    }
    return hr;
}

bool HasModeFormat(D3DFORMAT format) {
    const std::vector<D3DDISPLAYMODE>& modes = D3d().modes;
    return std::any_of(modes.begin(), modes.end(),
                       [format](const D3DDISPLAYMODE& mode) { return mode.Format == format; });
}

bool IsDisplayFormat(D3DFORMAT format) {
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_X8R8G8B8;
}

// Any other format comes back unchanged, even one no display can have, so the result alone does
// not prove a usable mode.
D3DFORMAT DisplayFormatFor(D3DFORMAT backBuffer) {
    switch (backBuffer) {
    case D3DFMT_A8R8G8B8:
        return D3DFMT_X8R8G8B8;
    case D3DFMT_A1R5G5B5:
        return D3DFMT_X1R5G5B5;
    default:
        return backBuffer;
    }
}

bool DrawsInto(D3DFORMAT backBuffer, D3DFORMAT display) {
    // A8R8G8B8 on an X8R8G8B8 display maps to the same format and passes if it is a render target
    // format; X1R5G5B5 on R5G6B5 already fails the first test.
    return DisplayFormatFor(backBuffer) == display &&
           Supports(D3d().renderTargetFormats, backBuffer);
}

bool Supports(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

UINT TexelBytes(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    // A4R4G4B4 has a size here though the default textureFormats leave it out: the two lists are
    // independent, and a format added to the settings needs a size here too.
    case D3DFMT_A4R4G4B4:
        return 2;
    default:
        return 0;
    }
}

} // namespace layer
