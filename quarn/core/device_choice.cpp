// The device configurations Init tries, best first: full-screen before windowed,
// hardware vertex processing before mixed before software, the better format first.
#include "quarn/core/device_choice.h"

#include <algorithm>

namespace quarn {
namespace {

// Expands one request into a flat list of configurations whose order is their priority. Small
// helpers turn each asked value into an ordered list of choices, and DeviceCandidates nests loops
// over those lists, with AddDepthCandidates as the innermost one, so their orders carry over into
// the result. Everything is computed from the arguments: no state is kept and Direct3D is not
// called. DescribeCandidate then puts one entry into words.
uint32_t FullScreenPresentInterval(const DeviceRequest& request, uint32_t presentIntervals) {
    if (request.vsync) {
        return PresentIntervalOne;
    }
    // Immediate presentation is chosen only when its bit is among the adapter's intervals;
    // otherwise the default interval stands in.
    return (presentIntervals & PresentIntervalImmediate) != 0 ? PresentIntervalImmediate
                                                              : PresentIntervalDefault;
}

// Size and format must match in the same entry. The search stops at the first match, so a mode
// listed twice still yields one set of candidates.
bool HasMode(std::span<const DisplayMode> modes, uint32_t width, uint32_t height,
             Format format) {
    return std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& mode) {
        return mode.width == width && mode.height == height && mode.format == format;
    });
}

// Adds one candidate per depth format, the better depth format first.
void AddDepthCandidates(std::vector<DeviceCandidate>& out, DeviceCandidate candidate,
                        const std::vector<Format>& depthFormats) {
    for (Format depth : depthFormats) {
        // The candidate is this function's own copy, so the caller's base keeps its depth format.
        candidate.depthFormat = depth;
        out.push_back(candidate);
    }
}

// A value with neither the hardware nor the mixed bit, zero included, reads as software.
const char* VertexProcessingName(uint32_t flags) {
    if ((flags & HardwareVertexProcessing) != 0) {
        return "hardware";
    }
    if ((flags & MixedVertexProcessing) != 0) {
        return "mixed";
    }
    return "software";
}

} // namespace

std::vector<Format> DisplayFormatsForColourBits(uint32_t colourBits) {
    switch (colourBits) {
    case 16:
        return {Format::R5G6B5, Format::X1R5G5B5};
    case 32:
        return {Format::X8R8G8B8};
    default:
        return {};
    }
}

std::vector<Format> DepthFormatsForBits(uint32_t depthBits) {
    switch (depthBits) {
    case 0:
        // One Unknown entry, not an empty list: the depth loop must run once to add a candidate
        // without a depth buffer, while an empty list makes DeviceCandidates give up.
        return {Format::Unknown};
    case 16:
        return {Format::D16, Format::D15S1};
    case 24:
        return {Format::D24X8, Format::D24S8, Format::D24X4S4};
    case 32:
        return {Format::D32};
    default:
        return {};
    }
}

std::vector<uint32_t> VertexProcessingOrder(bool hardwareTnL) {
    if (hardwareTnL) {
        return {HardwareVertexProcessing, MixedVertexProcessing, SoftwareVertexProcessing};
    }
    return {SoftwareVertexProcessing};
}

Size WindowedBackBufferSize(Size clientArea, const DeviceRequest& request) {
    // One zero side is enough to drop the client area whole: 0x600 gives the asked width and
    // height, not a mix of the two.
    if (clientArea.width == 0 || clientArea.height == 0) {
        return {request.width, request.height};
    }
    return clientArea;
}

std::vector<DeviceCandidate> DeviceCandidates(const DeviceRequest& request,
                                              const AdapterFacts& adapter) {
    std::vector<DeviceCandidate> candidates;
    const std::vector<Format> depthFormats = DepthFormatsForBits(request.depthBits);
    const std::vector<Format> displayFormats = DisplayFormatsForColourBits(request.colourBits);
    // An unsupported colour depth also rules out the windowed candidates, although they take the
    // desktop's format.
    if (depthFormats.empty() || displayFormats.empty()) {
        return candidates;
    }
    // Vertex processing varies slowest: it matters more than the format does.
    const std::vector<uint32_t> vertexProcessing = VertexProcessingOrder(adapter.hardwareTnL);
    if (!request.windowed) {
        DeviceCandidate base;
        base.backBuffer = {request.width, request.height};
        base.presentInterval = FullScreenPresentInterval(request, adapter.presentIntervals);
        // With hardware transform, 16-bit colour in both formats and 24-bit depth, this adds 3 x 2
        // x 3 = 18 candidates; the first three differ only in depth format.
        for (uint32_t flags : vertexProcessing) {
            base.behaviourFlags = flags;
            for (Format format : displayFormats) {
                if (HasMode(adapter.modes, request.width, request.height, format)) {
                    base.adapterFormat = format;
                    base.backBufferFormat = format;
                    AddDepthCandidates(candidates, base, depthFormats);
                }
            }
        }
    }
    // Not an else branch: the windowed candidates also follow the full-screen ones. With an
    // unknown desktop format they are left out, so the list can end up empty.
    if (adapter.desktopFormat != Format::Unknown) {
        DeviceCandidate base;
        base.windowed = true;
        base.backBuffer = WindowedBackBufferSize(adapter.clientArea, request);
        // A windowed Direct3D 8 device draws in the desktop's format, whatever was asked.
        base.adapterFormat = adapter.desktopFormat;
        base.backBufferFormat = adapter.desktopFormat;
        // Vsync is expressed through the swap effect here; the present interval keeps its default,
        // which Direct3D 8 requires of windowed devices.
        base.swapEffect = request.vsync ? SwapEffect::CopyVsync : SwapEffect::Discard;
        for (uint32_t flags : vertexProcessing) {
            base.behaviourFlags = flags;
            AddDepthCandidates(candidates, base, depthFormats);
        }
    }
    return candidates;
}

std::string DescribeCandidate(const DeviceCandidate& candidate) {
    std::string text = candidate.windowed ? "windowed " : "full-screen ";
    text += std::to_string(candidate.backBuffer.width) + "x" +
            std::to_string(candidate.backBuffer.height) + " " +
            FormatName(candidate.backBufferFormat) + ", depth " +
            (candidate.depthFormat == Format::Unknown ? "none"
                                                      : FormatName(candidate.depthFormat)) +
            ", " + VertexProcessingName(candidate.behaviourFlags) + " vertex processing";
    return text;
}

} // namespace quarn
