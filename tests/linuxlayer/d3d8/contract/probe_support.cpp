// The probe's windows, its presentation parameters and its devices, and how they read in
// the answers.
#include "tests/linuxlayer/d3d8/contract/probe.h"

namespace {

// Both RegisterWindowClass and ScreenWindow name the class by this string, so the two agree.
constexpr const char* WindowClass = "D3d8ProbeClass";

// The window procedure writes these three, and the functions below read and reset them. Text
// gathers in heard just while watching is set, but lastHeardActive follows WM_ACTIVATEAPP whether
// or not anything watches.
bool watching = false;
std::string heard;
bool lastHeardActive = false;

// The windows of this class share this procedure, so what several of them hear lands in one text,
// in order of arrival.
LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATEAPP) {
        lastHeardActive = wParam != FALSE;
        NoteActivationHeard();
    }
    if (watching && message == WM_ACTIVATEAPP) {
        // The messages are joined by commas: an activation and then a loss read
        // "WM_ACTIVATEAPP(1), WM_ACTIVATEAPP(0)".
        heard += (heard.empty() ? "" : ", ") + std::string("WM_ACTIVATEAPP(") +
                 std::to_string(wParam) + ")";
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The class is registered with a null instance, which is also what ScreenWindow passes when it
// creates a window. A second registration of the same name would fail, so ScreenWindow calls this
// once.
bool RegisterWindowClass() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ProbeWindowProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = WindowClass;
    return RegisterClassExA(&windowClass) != 0;
}

std::string SizeText(LONG width, LONG height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string SwapEffectText(D3DSWAPEFFECT effect) {
    switch (effect) {
    case D3DSWAPEFFECT_DISCARD:
        return "DISCARD";
    case D3DSWAPEFFECT_FLIP:
        return "FLIP";
    case D3DSWAPEFFECT_COPY:
        return "COPY";
    case D3DSWAPEFFECT_COPY_VSYNC:
        return "COPY_VSYNC";
    default:
        // A value without a name keeps its number: a zeroed field reads "swap effect 0".
        return "swap effect " + std::to_string(static_cast<unsigned>(effect));
    }
}

} // namespace

std::string DeviceTypeText(D3DDEVTYPE type) {
    switch (type) {
    case D3DDEVTYPE_HAL:
        return "HAL";
    case D3DDEVTYPE_REF:
        return "REF";
    case D3DDEVTYPE_SW:
        return "SW";
    default:
        return "device type " + std::to_string(static_cast<unsigned>(type));
    }
}

HWND ScreenWindow() {
    // The static runs the registration on the first call and keeps its result, so after a failure
    // later calls return null too, without another try.
    static const bool registered = RegisterWindowClass();
    if (!registered) {
        return nullptr;
    }
    // WS_VISIBLE shows the window during creation, so it can hear activation messages before this
    // call returns. A case that wants those must call WatchActivation(true) first, as StartBehind
    // does.
    return CreateWindowExA(WS_EX_TOPMOST, WindowClass, "d3d8 probe", WS_POPUP | WS_VISIBLE, 0,
                           0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                           nullptr, nullptr, nullptr, nullptr);
}

// Switching either way drops what was gathered, so read ActivationsHeard before switching off.
void WatchActivation(bool watch) {
    watching = watch;
    heard.clear();
}

bool LastHeardActive() {
    return lastHeardActive;
}

// Reading empties the text, so two answers never report the same message. The state behind
// LastHeardActive stays as it was.
std::string ActivationsHeard() {
    std::string said = heard.empty() ? "nothing" : heard;
    heard.clear();
    return said;
}

std::string WindowText(HWND window) {
    RECT outer{};
    RECT client{};
    // Both calls fail for a window that has been destroyed, so this text also tells that a window
    // is gone.
    if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client)) {
        return "no window";
    }
    return "window " + std::to_string(outer.left) + "," + std::to_string(outer.top) + " " +
           SizeText(outer.right - outer.left, outer.bottom - outer.top) + ", client " +
           SizeText(client.right - client.left, client.bottom - client.top);
}

// With a count of 1, AddRef makes it 2 and Release returns 1, the count before the call. The
// object must not be null.
ULONG References(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

std::string ReferencesText(const char* name, IUnknown* object) {
    return std::string(name) + " refs " + std::to_string(References(object));
}

D3DPRESENT_PARAMETERS FullScreenParameters(const Probe& probe, HWND window) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = probe.desktop.Width;
    p.BackBufferHeight = probe.desktop.Height;
    p.BackBufferFormat = probe.desktop.Format;
    p.BackBufferCount = 1;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = FALSE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    p.FullScreen_RefreshRateInHz = 0;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

D3DPRESENT_PARAMETERS WindowedParameters(const Probe& probe, HWND window) {
    // Starting from the full-screen set keeps the two alike but for the fields below. The refresh
    // rate stays 0, as windowed mode requires.
    D3DPRESENT_PARAMETERS p = FullScreenParameters(probe, window);
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    p.BackBufferWidth = static_cast<UINT>(client.right);
    p.BackBufferHeight = static_cast<UINT>(client.bottom);
    p.Windowed = TRUE;
    // Direct3D 8 takes other intervals for full screen only, so the inherited IMMEDIATE has to go.
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return p;
}

std::string ParametersText(const D3DPRESENT_PARAMETERS& p) {
    std::string text = "{";
    text +=
        SizeText(static_cast<LONG>(p.BackBufferWidth), static_cast<LONG>(p.BackBufferHeight));
    text += ' ';
    text += FormatText(p.BackBufferFormat);
    text += " x";
    text += std::to_string(p.BackBufferCount);
    text += ", ";
    text += SwapEffectText(p.SwapEffect);
    if (p.MultiSampleType != D3DMULTISAMPLE_NONE) {
        text += ", multisample " + std::to_string(static_cast<unsigned>(p.MultiSampleType));
    }
    text += p.hDeviceWindow != nullptr ? ", window" : ", no window";
    if (p.Windowed) {
        text += ", windowed";
    } else {
        text += ", full screen " + std::to_string(p.FullScreen_RefreshRateInHz) + " Hz";
    }
    text += ", interval " + HexText(p.FullScreen_PresentationInterval);
    text +=
        ", depth " + (p.EnableAutoDepthStencil ? FormatText(p.AutoDepthStencilFormat) : "none");
    text += ", flags " + HexText(p.Flags) + "}";
    return text;
}

ProbeDevice CreateProbeDevice(Probe& probe,
                              D3DPRESENT_PARAMETERS (*parameters)(const Probe&, HWND),
                              D3DFORMAT depth) {
    ProbeDevice made;
    made.window = ScreenWindow();
    D3DPRESENT_PARAMETERS p = parameters(probe, made.window);
    // The depth argument overrides what the parameters function chose. D3DFMT_UNKNOWN switches the
    // automatic depth buffer off, and the answer then reads "depth none".
    p.EnableAutoDepthStencil = depth != D3DFMT_UNKNOWN;
    p.AutoDepthStencilFormat = depth;
    const HRESULT hr = probe.d3d->CreateDevice(
        0, D3DDEVTYPE_HAL, made.window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &made.device);
    // The text is made after the call, so it shows the parameters as CreateDevice left them.
    probe.answers.Add("CreateDevice(" + ParametersText(p) + ")", ResultText(hr));
    if (FAILED(hr)) {
        // The caller gets a null window along with the null device, though the window itself stays
        // on the screen.
        made = ProbeDevice{};
    }
    return made;
}

void ReleaseDevice(Probe& probe, ProbeDevice& device) {
    if (device.device != nullptr) {
        probe.answers.Add("Release(device)", std::to_string(device.device->Release()));
    }
    // Clearing the pair makes a second call do nothing. The window is forgotten here, not
    // destroyed.
    device = ProbeDevice{};
}
