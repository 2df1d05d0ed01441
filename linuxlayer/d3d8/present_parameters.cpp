// CreateDevice's rules: what Wine's d3d8 refuses, with the result it gives, and the rules
// of the platform's documentation of D3DPRESENT_PARAMETERS and of the behaviour flags that
// Wine does not insist on (each says so).
#include "linuxlayer/d3d8/present_parameters.h"

#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "linuxlayer/d3d8/model_objects.h"
#include "linuxlayer/d3d8/value_names.h"
#include "linuxlayer/win32/window_areas.h"

#include <algorithm>

namespace layer {
namespace {

constexpr UINT MaxBackBuffers = 3;
constexpr DWORD VertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                   D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                   D3DCREATE_MIXED_VERTEXPROCESSING;

HWND DeviceWindow(HWND focusWindow, const D3DPRESENT_PARAMETERS& parameters) {
    return parameters.hDeviceWindow != nullptr ? parameters.hDeviceWindow : focusWindow;
}

Refusal Invalid(std::string reason) {
    return {D3DERR_INVALIDCALL, std::move(reason)};
}

Refusal NotAvailable(std::string reason) {
    return {D3DERR_NOTAVAILABLE, std::move(reason)};
}

std::string ModeText(UINT width, UINT height, D3DFORMAT format) {
    return std::to_string(width) + "x" + std::to_string(height) + " " + FormatName(format);
}

// The documentation's windows, which Wine does not insist on: a full-screen device needs
// a focus window, and a windowed one a device window or a focus window.
Refusal WindowRefusal(HWND focusWindow, const D3DPRESENT_PARAMETERS& p) {
    if (!p.Windowed && !IsLiveWindow(focusWindow)) {
        return Invalid("a full-screen device without a focus window");
    }
    if (!IsLiveWindow(DeviceWindow(focusWindow, p))) {
        return Invalid("the device window " + Handle(DeviceWindow(focusWindow, p)) +
                       " is not a window");
    }
    return {};
}

// The documentation's "one of these must be specified", which Wine does not insist on.
Refusal VertexProcessingRefusal(DWORD behaviorFlags) {
    const DWORD processing = behaviorFlags & VertexProcessing;
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING) {
        return Invalid("behaviour flags " + Hex(behaviorFlags) +
                       " name no single vertex processing");
    }
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        (D3d().caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) == 0) {
        return Invalid(
            "vertex processing in hardware on an adapter without hardware transform");
    }
    return {};
}

Refusal SwapRefusal(const D3DPRESENT_PARAMETERS& p) {
    if (p.BackBufferCount > MaxBackBuffers) {
        return Invalid(std::to_string(p.BackBufferCount) + " back buffers, more than " +
                       std::to_string(MaxBackBuffers));
    }
    if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) {
        return Invalid(SwapEffectName(p.SwapEffect) + ", which is no swap effect");
    }
    const bool copies =
        p.SwapEffect == D3DSWAPEFFECT_COPY || p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC;
    if (copies && p.BackBufferCount > 1) {
        return Invalid("a copying swap effect with more than one back buffer");
    }
    return {};
}

// The documentation's rules for a windowed device, which Wine does not insist on: its back
// buffer is in the desktop's format (or in the same with alpha, as CheckDeviceType allows),
// with neither a refresh rate nor a presentation interval of its own.
Refusal WindowedRefusal(const D3DPRESENT_PARAMETERS& p) {
    const D3DFORMAT desktop = CurrentDisplayMode().Format;
    if (!DrawsInto(p.BackBufferFormat, desktop)) {
        return Invalid("windowed back buffer in " + FormatName(p.BackBufferFormat) +
                       ", not in the desktop's " + FormatName(desktop));
    }
    if (p.FullScreen_RefreshRateInHz != 0) {
        return Invalid("a refresh rate for a windowed device");
    }
    if (p.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT) {
        return Invalid("a presentation interval for a windowed device");
    }
    return {};
}

// The documentation's intervals, those of the adapter's caps, which Wine does not insist on.
Refusal FullScreenRefusal(const D3DPRESENT_PARAMETERS& p) {
    const UINT interval = p.FullScreen_PresentationInterval;
    if (interval != D3DPRESENT_INTERVAL_DEFAULT &&
        (interval & D3d().caps.PresentationIntervals) != interval) {
        return Invalid("presentation interval " + Hex(interval) +
                       ", which the adapter does not have");
    }
    return {};
}

Refusal DepthRefusal(const D3DPRESENT_PARAMETERS& p) {
    if (p.EnableAutoDepthStencil && !Supports(D3d().depthFormats, p.AutoDepthStencilFormat)) {
        return Invalid("depth buffer in " + FormatName(p.AutoDepthStencilFormat) +
                       ", which the adapter does not have");
    }
    if (p.MultiSampleType != D3DMULTISAMPLE_NONE) {
        return NotAvailable("multisampling, which the adapter does not have");
    }
    return {};
}

} // namespace

Refusal WindowAndSwapRefusal(HWND focusWindow, const D3DPRESENT_PARAMETERS& parameters) {
    const Refusal refusal = WindowRefusal(focusWindow, parameters);
    return refusal.Refused() ? refusal : SwapRefusal(parameters);
}

Refusal ParameterRefusal(DWORD behaviorFlags, const D3DPRESENT_PARAMETERS& parameters) {
    for (Refusal refusal :
         {VertexProcessingRefusal(behaviorFlags),
          parameters.Windowed ? WindowedRefusal(parameters) : FullScreenRefusal(parameters),
          DepthRefusal(parameters)}) {
        if (refusal.Refused()) {
            return refusal;
        }
    }
    return {};
}

// A minimised window stays where it is, as under Wine, until its application restores it.
void FitDeviceWindow(HWND focusWindow, const D3DPRESENT_PARAMETERS& p) {
    if (IsMinimisedArea(DeviceWindow(focusWindow, p))) {
        return;
    }
    SetWindowArea(DeviceWindow(focusWindow, p), 0, 0, static_cast<LONG>(p.BackBufferWidth),
                  static_cast<LONG>(p.BackBufferHeight));
}

// A mode of the adapter's list, in a format the display can be switched to, in which the
// adapter draws into the back buffer. The documentation's rules, which Wine does not insist
// on: the back buffer's format is one that CheckDeviceType takes for the mode (Wine makes
// an X1R5G5B5 back buffer on an R5G6B5 display), and a refresh rate one of the list's.
Refusal ModeRefusal(const D3DPRESENT_PARAMETERS& p) {
    const std::vector<D3DDISPLAYMODE>& modes = D3d().modes;
    const D3DFORMAT display = DisplayFormatFor(p.BackBufferFormat);
    const auto matches = [&p, display](const D3DDISPLAYMODE& mode) {
        return mode.Width == p.BackBufferWidth && mode.Height == p.BackBufferHeight &&
               mode.Format == display && DrawsInto(p.BackBufferFormat, display) &&
               (p.FullScreen_RefreshRateInHz == 0 ||
                mode.RefreshRate == p.FullScreen_RefreshRateInHz);
    };
    const auto sized = [&p](const D3DDISPLAYMODE& mode) {
        return mode.Width == p.BackBufferWidth && mode.Height == p.BackBufferHeight;
    };
    // A back buffer of a listed size in a format the adapter cannot draw into at all is an
    // invalid call, as Wine answers it.
    if (std::any_of(modes.begin(), modes.end(), sized) &&
        !Supports(D3d().renderTargetFormats, p.BackBufferFormat)) {
        return Invalid("a full-screen back buffer in " + FormatName(p.BackBufferFormat) +
                       ", which the adapter does not draw into");
    }
    if (std::none_of(modes.begin(), modes.end(), matches)) {
        return NotAvailable(
            "no full-screen mode " +
            ModeText(p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat) + " at " +
            std::to_string(p.FullScreen_RefreshRateInHz) + " Hz");
    }
    if (Supports(D3d().unreachableModeFormats, display)) {
        return NotAvailable("the display cannot be switched to " + FormatName(display));
    }
    return {};
}

void ResolvePresentParameters(HWND focusWindow, D3DPRESENT_PARAMETERS& parameters) {
    if (parameters.BackBufferCount == 0) {
        parameters.BackBufferCount = 1;
    }
    if (parameters.hDeviceWindow == nullptr) {
        parameters.hDeviceWindow = focusWindow;
    }
    LONG width = 0;
    LONG height = 0;
    if (parameters.Windowed &&
        ClientAreaOf(DeviceWindow(focusWindow, parameters), width, height)) {
        if (parameters.BackBufferWidth == 0) {
            parameters.BackBufferWidth = static_cast<UINT>(width);
        }
        if (parameters.BackBufferHeight == 0) {
            parameters.BackBufferHeight = static_cast<UINT>(height);
        }
    }
}

std::string DescribePresentParameters(const D3DPRESENT_PARAMETERS& p) {
    const std::string presentation =
        p.Windowed ? std::string("windowed")
                   : "full screen at " + std::to_string(p.FullScreen_RefreshRateInHz) + " Hz";
    // Begun as a string, not "{" + ...: GCC 12 at -O3 takes a one-character literal followed
    // by a string for an overlapping copy (-Wrestrict).
    std::string text = "{";
    text += std::to_string(p.BackBufferWidth) + "x" + std::to_string(p.BackBufferHeight) + " " +
            FormatName(p.BackBufferFormat) + ", " + std::to_string(p.BackBufferCount) +
            " back buffer, " + SwapEffectName(p.SwapEffect) + ", " + Handle(p.hDeviceWindow) +
            ", " + presentation + ", interval " + Hex(p.FullScreen_PresentationInterval) +
            ", depth " +
            (p.EnableAutoDepthStencil ? FormatName(p.AutoDepthStencilFormat) : "none") +
            ", flags " + Hex(p.Flags) + "}";
    return text;
}

} // namespace layer
