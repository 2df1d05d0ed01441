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

// The program makes its window topmost, as an exclusive full-screen device needs it. A
// windowed device lives among the desktop's windows: left topmost, its window would stay in
// front of the one that took the focus, showing a frame that no longer changes, while the
// keys went to the window behind it. It keeps its place, its size and its styles otherwise.
void StepAsideFromTheTopmost(HWND hWnd) {
    if (!SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) {
        // The device works all the same; only the window stays in front.
        EM.Error("qD3DManager::Init: SetWindowPos could not take the windowed device's "
                 "window out of the topmost ones\n",
                 static_cast<long>(GetLastError()));
    }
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

// The adapter that the device is made on, as the candidates' checks, the program's
// callback and CreateDevice ask for it.
struct TargetAdapter {
    IDirect3D8* pD3D = nullptr;
    UINT ordinal = 0;
    D3DCAPS8 caps{};
};

// The adapter's capabilities into `target`, and what the device choice needs of the
// adapter and the window into `facts`; false, logged, when Direct3D cannot say.
bool LearnAdapter(TargetAdapter& target, HWND hWnd, quarn::AdapterFacts& facts) {
    HRESULT hr = target.pD3D->GetDeviceCaps(target.ordinal, DeviceType, &target.caps);
    if (FAILED(hr)) {
        EM.Error("qD3DManager::Init: GetDeviceCaps failed\n", hr);
        return false;
    }
    D3DDISPLAYMODE desktop{};
    hr = target.pD3D->GetAdapterDisplayMode(target.ordinal, &desktop);
    if (FAILED(hr)) {
        EM.Error("qD3DManager::Init: GetAdapterDisplayMode failed\n", hr);
        return false;
    }
    facts.modes = AdapterModes(target.pD3D, target.ordinal);
    facts.desktopFormat = quarn::FromD3dFormat(desktop.Format);
    facts.clientArea = ClientArea(hWnd);
    facts.hardwareTnL = (target.caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    facts.presentIntervals = target.caps.PresentationIntervals;
    return true;
}

// The configurations to try for the request into `candidates`; false, logged, when the
// engine offers none for its colour and depth bits.
bool OfferedCandidates(const quarn::DeviceRequest& request, const quarn::AdapterFacts& facts,
                       std::vector<quarn::DeviceCandidate>& candidates) {
    candidates = DeviceCandidates(request, facts);
    if (!candidates.empty()) {
        return true;
    }
    const std::string message = "qD3DManager::Init: the engine offers no device of " +
                                std::to_string(request.colourBits) +
                                " colour bits with a depth buffer of " +
                                std::to_string(request.depthBits) + " bits\n";
    EM.Write(message.c_str());
    return false;
}

// One candidate through Direct3D's checks, the program's callback and CreateDevice: true
// with `pDevice` set by CreateDevice, or false with the step that stopped it in `outcome`.
bool TryCandidate(const TargetAdapter& target, HWND hWnd,
                  const quarn::DeviceCandidate& candidate, AcceptDeviceCallback acceptDevice,
                  CandidateOutcome& outcome, IDirect3DDevice8*& pDevice) {
    HRESULT hr = S_OK;
    if (const char* step = RefusingCheck(target.pD3D, target.ordinal, candidate, hr)) {
        outcome.CheckFailed(step, candidate, hr);
        return false;
    }
    // Without a callback every configuration is acceptable.
    if (acceptDevice != nullptr &&
        !acceptDevice(&target.caps, candidate.behaviourFlags,
                      quarn::ToD3dFormat(candidate.backBufferFormat))) {
        outcome.Refused();
        return false;
    }
    D3DPRESENT_PARAMETERS params = PresentParameters(hWnd, candidate);
    hr = target.pD3D->CreateDevice(target.ordinal, DeviceType, hWnd, candidate.behaviourFlags,
                                   &params, &pDevice);
    if (SUCCEEDED(hr)) {
        return true;
    }
    pDevice = nullptr;
    outcome.CreateFailed(candidate, hr);
    return false;
}

// The device of the first candidate that gets through, in `pDevice`; false, with the one
// line that explains the failure best logged, when none does.
bool CreateFirstDevice(const TargetAdapter& target, HWND hWnd,
                       const quarn::DeviceRequest& request,
                       const std::vector<quarn::DeviceCandidate>& candidates,
                       AcceptDeviceCallback acceptDevice, IDirect3DDevice8*& pDevice) {
    RECT window{};
    const bool windowKnown = GetWindowRect(hWnd, &window) != FALSE;
    CandidateOutcome outcome;
    for (quarn::DeviceCandidate candidate : candidates) {
        // The window as it is now, after the full-screen attempts before.
        if (candidate.windowed) {
            if (windowKnown) {
                RestoreWindow(hWnd, window);
            }
            candidate.backBuffer = quarn::WindowedBackBufferSize(ClientArea(hWnd), request);
        }
        if (TryCandidate(target, hWnd, candidate, acceptDevice, outcome, pDevice)) {
            if (candidate.windowed) {
                StepAsideFromTheTopmost(hWnd);
            }
            return true;
        }
    }
    outcome.Log();
    return false;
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
    if (state.pDevice != nullptr) {
        EM.Write("qD3DManager::Init: a device exists already; Shutdown comes first\n");
        return false;
    }
    if (!state.library.Load()) {
        return false;
    }
    state.pD3D = state.library.Create();
    TargetAdapter target{state.pD3D, adapter};
    quarn::AdapterFacts facts;
    const quarn::DeviceRequest request{width, height, colourBits, depthBits, windowed, vsync};
    std::vector<quarn::DeviceCandidate> candidates;
    if (state.pD3D == nullptr || !LearnAdapter(target, hWnd, facts) ||
        !OfferedCandidates(request, facts, candidates) ||
        !CreateFirstDevice(target, hWnd, request, candidates, acceptDevice, state.pDevice)) {
        Shutdown();
        return false;
    }
    pDev = state.pDevice;
    return true;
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
