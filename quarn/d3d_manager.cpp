// qD3DManager: loads Direct3D 8, chooses the device configuration and owns the device
// that pDev points to.
#include "platform/quarn.h"
#include "quarn/core/device_choice.h"
#include "quarn/d3d_formats.h"
#include "quarn/engine_log.h"
#include "quarn/system_d3d8.h"

#include <string>
#include <vector>

// Creates the device by trial: Init loads the library, gathers what the adapter and window offer,
// and tries the resulting candidates in order. Each must pass Direct3D's checks and then the
// program's callback before CreateDevice is called, and the first device created wins. Failures
// are collected on the way and one is logged if no candidate succeeds. Shutdown undoes whatever
// exists, in reverse order, and also serves Init's failure paths and the destructor. pDev mirrors
// the manager's device and holds no reference of its own.
QUARN_API IDirect3DDevice8* pDev = nullptr;

// The pointers are null whenever there is nothing to release, which is how Shutdown knows what to
// undo. The library must outlast both objects, since their code lies in it.
struct qD3DManager::State {
    quarn::SystemD3d8 library;
    IDirect3D8* pD3D = nullptr;
    IDirect3DDevice8* pDevice = nullptr;
};

namespace {

// One type for the capabilities, the checks and the creation, so that the answers are about the
// device that is then made.
constexpr D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;

// Remembers how far the candidates got, so that a failed Init logs the one failure
// that explains it best: a failed CreateDevice over a refusal by the program over a
// failed capability check.
class CandidateOutcome {
public:
    // A later failure replaces an earlier one, so the log names the last candidate that failed a
    // check. CreateFailed does the same for its own kind.
    void CheckFailed(const char* step, const quarn::DeviceCandidate& candidate, HRESULT hr) {
        m_checkStep = step;
        m_checkCandidate = candidate;
        m_checkCode = hr;
    }
    void Refused() { ++m_refusals; }
    void CreateFailed(const quarn::DeviceCandidate& candidate, HRESULT hr) {
        m_createFailed = true;
        m_createCandidate = candidate;
        m_createCode = hr;
    }

    void Log() const {
        if (m_createFailed) {
            Log("CreateDevice failed for ", m_createCandidate, m_createCode);
        } else if (m_refusals > 0) {
            EM.Write("qD3DManager::Init: the program accepted none of the device "
                     "configurations that the adapter offers\n");
        } else if (m_checkStep != nullptr) {
            // The joined string is a temporary that lives until the call returns, so its c_str
            // stays valid inside Log.
            Log((std::string(m_checkStep) + " refused ").c_str(), m_checkCandidate,
                m_checkCode);
        }
    }

private:
    static void Log(const char* what, const quarn::DeviceCandidate& candidate, HRESULT hr) {
        const std::string message =
            "qD3DManager::Init: " + std::string(what) + DescribeCandidate(candidate) + "\n";
        EM.Error(message.c_str(), hr);
    }

    const char* m_checkStep = nullptr;
    quarn::DeviceCandidate m_checkCandidate;
    HRESULT m_checkCode = S_OK;
    int m_refusals = 0;
    bool m_createFailed = false;
    quarn::DeviceCandidate m_createCandidate;
    HRESULT m_createCode = S_OK;
};

std::vector<quarn::DisplayMode> AdapterModes(IDirect3D8* pD3D, UINT adapter) {
    std::vector<quarn::DisplayMode> modes;
    const UINT count = pD3D->GetAdapterModeCount(adapter);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        // A mode that cannot be read is left out, so the list may be shorter than the count.
        if (SUCCEEDED(pD3D->EnumAdapterModes(adapter, i, &mode))) {
            modes.push_back({mode.Width, mode.Height, quarn::FromD3dFormat(mode.Format)});
        }
    }
    return modes;
}

quarn::Size ClientArea(HWND hWnd) {
    RECT client{};
    if (!GetClientRect(hWnd, &client)) {
        // A window that cannot be measured counts as 0 by 0.
        return {};
    }
    return {static_cast<uint32_t>(client.right - client.left),
            static_cast<uint32_t>(client.bottom - client.top)};
}

// A full-screen CreateDevice gives the window the mode's size first, and leaves it so when
// the display then cannot be put in the mode. A windowed device after it must cover the
// window as the program made it, the whole screen: the window goes back to that place and
// size.
void RestoreWindow(HWND hWnd, const RECT& made) {
    RECT now{};
    if (!GetWindowRect(hWnd, &now) || (now.left == made.left && now.top == made.top &&
                                       now.right == made.right && now.bottom == made.bottom)) {
        // Also leaves the window alone when it has not moved, which spares it a needless move and
        // repaint.
        return;
    }
    MoveWindow(hWnd, made.left, made.top, made.right - made.left, made.bottom - made.top, TRUE);
}

// Direct3D's own verdict on a candidate: the step that refuses it, or null.
const char* RefusingCheck(IDirect3D8* pD3D, UINT adapter, const quarn::DeviceCandidate& c,
                          HRESULT& hr) {
    const D3DFORMAT adapterFormat = quarn::ToD3dFormat(c.adapterFormat);
    const D3DFORMAT backFormat = quarn::ToD3dFormat(c.backBufferFormat);
    // `hr` keeps the code of the last check made, so that the caller can log it with the step
    // returned.
    hr = pD3D->CheckDeviceType(adapter, DeviceType, adapterFormat, backFormat, c.windowed);
    if (FAILED(hr)) {
        return "CheckDeviceType";
    }
    // The two checks that follow concern the depth buffer alone.
    if (c.depthFormat == quarn::Format::Unknown) {
        return nullptr;
    }
    const D3DFORMAT depthFormat = quarn::ToD3dFormat(c.depthFormat);
    hr = pD3D->CheckDeviceFormat(adapter, DeviceType, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                 D3DRTYPE_SURFACE, depthFormat);
    if (FAILED(hr)) {
        return "CheckDeviceFormat of the depth buffer";
    }
    // Each format can pass by itself and the pair still be refused, so the combination is asked
    // about last.
    hr = pD3D->CheckDepthStencilMatch(adapter, DeviceType, adapterFormat, backFormat,
                                      depthFormat);
    return FAILED(hr) ? "CheckDepthStencilMatch" : nullptr;
}

D3DPRESENT_PARAMETERS PresentParameters(HWND hWnd, const quarn::DeviceCandidate& c) {
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = c.backBuffer.width;
    params.BackBufferHeight = c.backBuffer.height;
    params.BackBufferFormat = quarn::ToD3dFormat(c.backBufferFormat);
    params.BackBufferCount = 1;
    params.MultiSampleType = D3DMULTISAMPLE_NONE;
    params.SwapEffect = static_cast<D3DSWAPEFFECT>(c.swapEffect);
    params.hDeviceWindow = hWnd;
    params.Windowed = c.windowed;
    // Without a depth format Direct3D is told to make no depth buffer, and the format field below
    // is then Unknown, 0.
    params.EnableAutoDepthStencil = c.depthFormat != quarn::Format::Unknown;
    params.AutoDepthStencilFormat = quarn::ToD3dFormat(c.depthFormat);
    params.FullScreen_RefreshRateInHz = 0; // the adapter's default rate
    params.FullScreen_PresentationInterval = c.presentInterval;
    return params;
}

} // namespace

qD3DManager::qD3DManager() : m_pState(new State) {}

qD3DManager::~qD3DManager() {
    // Comes before the delete because Shutdown works on the state.
    Shutdown();
    delete m_pState;
}

bool qD3DManager::Init(HWND hWnd, HINSTANCE /*hInstance: Direct3D 8 needs only the window*/,
                       uint32_t width, uint16_t height, uint32_t colourBits, uint32_t depthBits,
                       uint32_t adapter, bool windowed, bool vsync,
                       AcceptDeviceCallback acceptDevice) {
    State& state = *m_pState;
    // A second device would overwrite the pointer to the first, which could then no longer be
    // released.
    if (state.pDevice != nullptr) {
        EM.Write("qD3DManager::Init: a device exists already; Shutdown comes first\n");
        return false;
    }
    if (!state.library.Load()) {
        return false;
    }
    state.pD3D = state.library.Create();
    if (state.pD3D == nullptr) {
        // From here on every failure goes through Shutdown, so that a later Init starts from an
        // empty state.
        Shutdown();
        return false;
    }

    D3DCAPS8 caps{};
    HRESULT hr = state.pD3D->GetDeviceCaps(adapter, DeviceType, &caps);
    if (FAILED(hr)) {
        EM.Error("qD3DManager::Init: GetDeviceCaps failed\n", hr);
        Shutdown();
        return false;
    }
    D3DDISPLAYMODE desktop{};
    hr = state.pD3D->GetAdapterDisplayMode(adapter, &desktop);
    if (FAILED(hr)) {
        EM.Error("qD3DManager::Init: GetAdapterDisplayMode failed\n", hr);
        Shutdown();
        return false;
    }

    const quarn::DeviceRequest request{width, height, colourBits, depthBits, windowed, vsync};
    quarn::AdapterFacts facts;
    facts.modes = AdapterModes(state.pD3D, adapter);
    facts.desktopFormat = quarn::FromD3dFormat(desktop.Format);
    facts.clientArea = ClientArea(hWnd);
    facts.hardwareTnL = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    facts.presentIntervals = caps.PresentationIntervals;
    const std::vector<quarn::DeviceCandidate> candidates = DeviceCandidates(request, facts);
    // No candidates means the request itself cannot be met, so the log names the bits asked for;
    // no check or creation has been tried yet.
    if (candidates.empty()) {
        const std::string message =
            "qD3DManager::Init: the engine offers no device of " + std::to_string(colourBits) +
            " colour bits with a depth buffer of " + std::to_string(depthBits) + " bits\n";
        EM.Write(message.c_str());
        Shutdown();
        return false;
    }

    RECT window{};
    // Taken before the first attempt, while the window is still as the program made it.
    const bool windowKnown = GetWindowRect(hWnd, &window) != FALSE;
    CandidateOutcome outcome;
    // A copy, because a windowed candidate gets its back buffer size anew below.
    for (quarn::DeviceCandidate candidate : candidates) {
        // The window as it is now, after the full-screen attempts before.
        if (candidate.windowed) {
            if (windowKnown) {
                RestoreWindow(hWnd, window);
            }
            // Measured only after the window is restored; otherwise the size could be the one left
            // by a failed full-screen attempt.
            candidate.backBuffer = quarn::WindowedBackBufferSize(ClientArea(hWnd), request);
        }
        if (const char* step = RefusingCheck(state.pD3D, adapter, candidate, hr)) {
            outcome.CheckFailed(step, candidate, hr);
            continue;
        }
        // Without a callback every configuration is acceptable.
        if (acceptDevice != nullptr &&
            !acceptDevice(&caps, candidate.behaviourFlags,
                          quarn::ToD3dFormat(candidate.backBufferFormat))) {
            // The program is asked only about configurations that Direct3D has passed, so a
            // refusal here is the program's own.
            outcome.Refused();
            continue;
        }
        D3DPRESENT_PARAMETERS params = PresentParameters(hWnd, candidate);
        hr = state.pD3D->CreateDevice(adapter, DeviceType, hWnd, candidate.behaviourFlags,
                                      &params, &state.pDevice);
        if (SUCCEEDED(hr)) {
            pDev = state.pDevice;
            // Failures of earlier candidates go unlogged once one succeeds.
            return true;
        }
        // Makes sure that Shutdown finds no device to release after a failed creation.
        state.pDevice = nullptr;
        outcome.CreateFailed(candidate, hr);
    }
    outcome.Log();
    Shutdown();
    return false;
}

// True only if a device existed and its last reference went with this call. With nothing to
// release it returns false, and it can be called again without harm to the state.
bool qD3DManager::Shutdown() {
    State& state = *m_pState;
    bool released = false;
    bool leaked = false;
    if (state.pDevice != nullptr) {
        // The program can write to pDev too, so it is cleared only while it still points to this
        // device.
        if (pDev == state.pDevice) {
            pDev = nullptr;
        }
        // Release returns the references that remain: 0 means the device is gone, more means
        // someone else still holds it. The device goes before the Direct3D object that made it.
        const ULONG references = state.pDevice->Release();
        state.pDevice = nullptr;
        released = references == 0;
        if (!released) {
            const std::string message = "qD3DManager::Shutdown: the device still has " +
                                        std::to_string(references) +
                                        " references after the engine's release\n";
            EM.Write(message.c_str());
            leaked = true;
        }
    }
    if (state.pD3D != nullptr) {
        const ULONG references = state.pD3D->Release();
        state.pD3D = nullptr;
        // A device that still lives holds the Direct3D object too; that is logged above.
        if (references != 0 && !leaked) {
            const std::string message =
                "qD3DManager::Shutdown: the Direct3D object still has " +
                std::to_string(references) + " references after the engine's release\n";
            EM.Write(message.c_str());
        }
        // Either object left alive is enough to keep the library loaded.
        leaked = references != 0 || leaked;
    }
    if (leaked) {
        // What is still referenced runs code of d3d8.dll until the process ends.
        state.library.Abandon();
    } else {
        // Nothing made by the library is left, so its code can go.
        state.library.Free();
    }
    // Comes last, so that repeats of the messages above are counted out as well.
    quarn::EndLogRepeats();
    return released;
}
