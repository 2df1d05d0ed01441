// Which device configurations Init tries, and in what order: the full-screen mode of
// the asked size and colour depth first, then a windowed device on the same window.
// Direct3D's own checks and the program's callback then filter this list.
#pragma once

#include "quarn/core/formats.h"
#include "quarn/core/size.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarn {

// D3DCREATE_* vertex processing flags and D3DPRESENT_INTERVAL_* values.
constexpr uint32_t SoftwareVertexProcessing = 0x20;
constexpr uint32_t HardwareVertexProcessing = 0x40;
constexpr uint32_t MixedVertexProcessing = 0x80;
constexpr uint32_t PresentIntervalDefault = 0;
constexpr uint32_t PresentIntervalOne = 1;
constexpr uint32_t PresentIntervalImmediate = 0x80000000;

// D3DSWAPEFFECT values.
enum class SwapEffect : uint32_t { Discard = 1, CopyVsync = 4 };

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    Format format = Format::Unknown;
};

// The third to ninth arguments of Init.
struct DeviceRequest {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t colourBits = 0;
    uint32_t depthBits = 0;
    bool windowed = false;
    bool vsync = false;
};

// What the engine has learnt of the adapter and the window before it chooses.
struct AdapterFacts {
    std::vector<DisplayMode> modes; // every full-screen mode the adapter offers
    Format desktopFormat = Format::Unknown;
    Size clientArea;               // of the device window
    bool hardwareTnL = false;      // D3DDEVCAPS_HWTRANSFORMANDLIGHT
    uint32_t presentIntervals = 0; // D3DCAPS8::PresentationIntervals
};

// One configuration to check, offer to the program and try to create.
struct DeviceCandidate {
    bool windowed = false;
    Size backBuffer;
    Format adapterFormat = Format::Unknown; // the display mode the device runs in
    Format backBufferFormat = Format::Unknown;
    Format depthFormat = Format::Unknown; // Unknown: no depth buffer
    uint32_t behaviourFlags = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    uint32_t presentInterval = PresentIntervalDefault;
    bool operator==(const DeviceCandidate&) const = default;
};

// Display formats of the colour depth, best first; empty for a depth the engine
// does not offer (it offers 16 and 32).
std::vector<Format> DisplayFormatsForColourBits(uint32_t colourBits);

// Depth-buffer formats of the depth, best first; {Unknown} (no depth buffer) for 0,
// empty for a depth the engine does not offer (it offers 16, 24 and 32).
std::vector<Format> DepthFormatsForBits(uint32_t depthBits);

// Vertex processing from hardware to mixed to software; the first two only when the
// adapter transforms in hardware.
std::vector<uint32_t> VertexProcessingOrder(bool hardwareTnL);

// The back buffer of a windowed device covers the window's whole client area. Windows
// and Wine both stretch a smaller back buffer over the client area when they present,
// so the picture would fill the screen at a resolution that is not the screen's; only a
// back buffer of the client size is drawn texel for pixel. The asked size stands in for
// an empty client area.
Size WindowedBackBufferSize(Size clientArea, const DeviceRequest& request);

// Every configuration worth trying, in order: unless the request is windowed, the
// full-screen modes of the asked size and depth; then, as the fallback when none of
// those creates, windowed devices in the desktop's format on the same window.
std::vector<DeviceCandidate> DeviceCandidates(const DeviceRequest& request,
                                              const AdapterFacts& adapter);

// "full-screen 800x600 R5G6B5, depth D16, hardware vertex processing", for the log.
std::string DescribeCandidate(const DeviceCandidate& candidate);

} // namespace quarn
