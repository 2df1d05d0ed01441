// CreateDevice's rules, from the platform's documentation of D3DPRESENT_PARAMETERS and
// of the behaviour flags.
#include "linuxlayer/present_parameters.h"

#include "linuxlayer/client_area.h"
#include "linuxlayer/d3d8_names.h"
#include "linuxlayer/d3d8_objects.h"
#include "linuxlayer/event_log.h"
#include "linuxlayer/win32_model.h"

#include <algorithm>

namespace layer {
namespace {

// Judges a device configuration against a model of the adapter and puts the first objection into
// words, where an empty string means there is none. DeviceRefusal checks the device window itself,
// then asks one helper per topic and picks the windowed or the full-screen rules by the Windowed
// flag. The helpers take the adapter's capabilities, modes and depth formats from the shared D3d()
// state, so the answer depends on how that state is set up. ResolvePresentParameters writes
// defaults into the caller's structure, while DescribePresentParameters only reads it.
constexpr UINT MaxBackBuffers = 3;
constexpr DWORD LockableBackBuffer = 0x1; // D3DPRESENTFLAG_LOCKABLE_BACKBUFFER
constexpr DWORD VertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                   D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                   D3DCREATE_MIXED_VERTEXPROCESSING;

HWND DeviceWindow(HWND focusWindow, const D3DPRESENT_PARAMETERS& parameters) {
    return parameters.hDeviceWindow != nullptr ? parameters.hDeviceWindow : focusWindow;
}

// Exactly one of the three flags must be set, so the masked value is compared for equality and not
// tested bit by bit. Software (0x20) together with hardware (0x40) gives 0x60, which equals none
// of the three and is refused, as is 0.
std::string VertexProcessingRefusal(DWORD behaviorFlags) {
    const DWORD processing = behaviorFlags & VertexProcessing;
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return "behaviour flags " + Hex(behaviorFlags) + " name no single vertex processing";
    // Mixed processing lands here too, because it also needs the adapter's hardware transform;
    // only pure software processing does without it.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        (D3d().caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) == 0)
        return "vertex processing in hardware on an adapter without hardware transform";
    return "";
}

std::string SwapRefusal(const D3DPRESENT_PARAMETERS& p) {
    // A count of 0 passes here and below, since ResolvePresentParameters takes it for 1.
    if (p.BackBufferCount > MaxBackBuffers)
        return std::to_string(p.BackBufferCount) + " back buffers, more than " +
               std::to_string(MaxBackBuffers);
    if (p.MultiSampleType != D3DMULTISAMPLE_NONE)
        return "multisampling, which the adapter does not have";
    // The swap effects run without gaps from DISCARD (1) to COPY_VSYNC (4), so two comparisons
    // cover them. The 0 of a structure that was merely zeroed is refused.
    if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC)
        return SwapEffectName(p.SwapEffect) + ", which is no swap effect";
    const bool copies =
        p.SwapEffect == D3DSWAPEFFECT_COPY || p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC;
    if (copies && p.BackBufferCount > 1)
        return "a copying swap effect with more than one back buffer";
    if (p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC && !p.Windowed)
        return "COPY_VSYNC, which is for windowed devices";
    // Any bit besides the lockable one is refused: 0x1 passes, 0x3 does not.
    if ((p.Flags & ~LockableBackBuffer) != 0)
        return "presentation flags " + Hex(p.Flags);
    return "";
}

std::string WindowedRefusal(const D3DPRESENT_PARAMETERS& p) {
    const D3DFORMAT desktop = CurrentDisplayMode().Format;
    // The format is compared as given, so D3DFMT_UNKNOWN does not stand for the desktop's format.
    if (p.BackBufferFormat != desktop)
        return "windowed back buffer in " + FormatName(p.BackBufferFormat) +
               ", not in the desktop's " + FormatName(desktop);
    if (p.FullScreen_RefreshRateInHz != 0)
        return "a refresh rate for a windowed device";
    if (p.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT)
        return "a presentation interval for a windowed device";
    return "";
}

std::string FullScreenRefusal(HWND focusWindow, const D3DPRESENT_PARAMETERS& p) {
    // DeviceRefusal has checked only the device window. When hDeviceWindow names another window,
    // the focus window is still unchecked at this point.
    if (!IsLiveWindow(focusWindow))
        return "a full-screen device without a focus window";
    const std::vector<D3DDISPLAYMODE>& modes = D3d().modes;
    // Size and format must match exactly, but a refresh rate of 0 accepts any rate: 800x600 at 0
    // Hz matches a mode at 60 Hz as well as one at 75 Hz. A width or height of 0 gets no such
    // treatment.
    const auto matches = [&p](const D3DDISPLAYMODE& mode) {
        return mode.Width == p.BackBufferWidth && mode.Height == p.BackBufferHeight &&
               mode.Format == p.BackBufferFormat &&
               (p.FullScreen_RefreshRateInHz == 0 ||
                mode.RefreshRate == p.FullScreen_RefreshRateInHz);
    };
    if (std::none_of(modes.begin(), modes.end(), matches))
        return "no full-screen mode " + std::to_string(p.BackBufferWidth) + "x" +
               std::to_string(p.BackBufferHeight) + " " + FormatName(p.BackBufferFormat) +
               " at " + std::to_string(p.FullScreen_RefreshRateInHz) + " Hz";
    // Every bit asked for must be among the adapter's. With capabilities 0x80000001, the interval
    // 0x80000000 survives the mask unchanged and passes, while 0x2 is masked to 0 and is refused.
    const UINT interval = p.FullScreen_PresentationInterval;
    if (interval != D3DPRESENT_INTERVAL_DEFAULT &&
        (interval & D3d().caps.PresentationIntervals) != interval)
        return "presentation interval " + Hex(interval) + ", which the adapter does not have";
    return "";
}

std::string DepthRefusal(const D3DPRESENT_PARAMETERS& p) {
    // The format is ignored while EnableAutoDepthStencil is off, so whatever the field then holds
    // cannot cause a refusal.
    if (p.EnableAutoDepthStencil && !Supports(D3d().depthFormats, p.AutoDepthStencilFormat))
        return "depth buffer in " + FormatName(p.AutoDepthStencilFormat) +
               ", which the adapter does not have";
    return "";
}

} // namespace

std::string DeviceRefusal(HWND focusWindow, DWORD behaviorFlags,
                          const D3DPRESENT_PARAMETERS& parameters) {
    if (!IsLiveWindow(DeviceWindow(focusWindow, parameters)))
        return "the device window " + Handle(DeviceWindow(focusWindow, parameters)) +
               " is not a window";
    // The list is built before the loop starts, so its helpers run even when the first one
    // refuses. Its order only decides which reason is reported when several apply.
    for (std::string refusal :
         {VertexProcessingRefusal(behaviorFlags), SwapRefusal(parameters),
          parameters.Windowed ? WindowedRefusal(parameters)
                              : FullScreenRefusal(focusWindow, parameters),
          DepthRefusal(parameters)}) {
        if (!refusal.empty())
            return refusal;
    }
    return "";
}

// The count is filled in for both kinds of device, the size only for a windowed one; a full-screen
// size must name a mode and stays as it is.
void ResolvePresentParameters(HWND focusWindow, D3DPRESENT_PARAMETERS& parameters) {
    if (parameters.BackBufferCount == 0)
        parameters.BackBufferCount = 1;
    LONG width = 0;
    LONG height = 0;
    // If ClientAreaOf returns false, the size keeps its zeros. Each side is filled in separately:
    // 640x0 in a client area of 800x600 becomes 640x600.
    if (parameters.Windowed &&
        ClientAreaOf(DeviceWindow(focusWindow, parameters), width, height)) {
        if (parameters.BackBufferWidth == 0)
            parameters.BackBufferWidth = static_cast<UINT>(width);
        if (parameters.BackBufferHeight == 0)
            parameters.BackBufferHeight = static_cast<UINT>(height);
    }
}

// The refresh rate appears only for a full-screen device, and the depth format reads "none" when
// no automatic depth buffer is asked for, whatever the field holds.
std::string DescribePresentParameters(const D3DPRESENT_PARAMETERS& p) {
    const std::string presentation =
        p.Windowed ? std::string("windowed")
                   : "full screen at " + std::to_string(p.FullScreen_RefreshRateInHz) + " Hz";
    return "{" + std::to_string(p.BackBufferWidth) + "x" + std::to_string(p.BackBufferHeight) +
           " " + FormatName(p.BackBufferFormat) + ", " + std::to_string(p.BackBufferCount) +
           " back buffer, " + SwapEffectName(p.SwapEffect) + ", " + Handle(p.hDeviceWindow) +
           ", " + presentation + ", interval " + Hex(p.FullScreen_PresentationInterval) +
           ", depth " +
           (p.EnableAutoDepthStencil ? FormatName(p.AutoDepthStencilFormat) : "none") +
           ", flags " + Hex(p.Flags) + "}";
}

} // namespace layer
