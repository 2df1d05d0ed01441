// The adapters' settings. Wine's were read off its answers to the contract's probe; the
// fields that no call of the program or the engine reads are left as the default's.
#include "linuxlayer/control/adapters.h"

#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/windows_control.h"

namespace layer {
namespace {

struct Adapter {
    std::string name;
    D3dSettings d3d;
    int screenWidth;
    int screenHeight;
};

// Wine's d3d8 over Mesa's llvmpipe on an Xvfb screen of that size and depth: only the
// screen's size among the modes, at 0 Hz, X8R8G8B8 first; textures of any size up to
// 16384 texels a side; three depth formats.
Adapter WineOnXvfb(UINT width, UINT height, D3DFORMAT desktopFormat) {
    D3dSettings d3d = DefaultD3dSettings();
    d3d.modes = {{width, height, 0, D3DFMT_X8R8G8B8}, {width, height, 0, D3DFMT_R5G6B5}};
    d3d.desktop = {width, height, 0, desktopFormat};
    // A 16-bit X server cannot show a 32-bit mode.
    if (desktopFormat == D3DFMT_R5G6B5) {
        d3d.unreachableModeFormats = {D3DFMT_X8R8G8B8};
    }
    d3d.caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    d3d.caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    d3d.caps.TextureCaps = 0;
    d3d.caps.MaxTextureWidth = 16384;
    d3d.caps.MaxTextureHeight = 16384;
    d3d.caps.MaxTextureAspectRatio = 16384;
    d3d.caps.MaxTextureBlendStages = 8;
    d3d.caps.MaxSimultaneousTextures = 8;
    d3d.caps.MaxStreamStride = 1024;
    d3d.caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    d3d.caps.MaxVertexShaderConst = 256;
    d3d.caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    d3d.renderTargetFormats = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8,
                               D3DFMT_A8R8G8B8};
    d3d.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                          D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};
    d3d.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    const std::string depth = desktopFormat == D3DFMT_R5G6B5 ? "16" : "24";
    return {"wine-" + std::to_string(width) + "x" + std::to_string(height) + "x" + depth, d3d,
            static_cast<int>(width), static_cast<int>(height)};
}

const std::vector<Adapter>& Adapters() {
    static const std::vector<Adapter> adapters = {
        {"default", DefaultD3dSettings(), Win32Settings{}.screenWidth,
         Win32Settings{}.screenHeight},
        WineOnXvfb(800, 600, D3DFMT_R5G6B5),
        WineOnXvfb(1024, 768, D3DFMT_X8R8G8B8),
    };
    return adapters;
}

} // namespace

const std::vector<std::string>& AdapterNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Adapter& adapter : Adapters()) {
            list.push_back(adapter.name);
        }
        return list;
    }();
    return names;
}

bool UseAdapter(const std::string& name) {
    for (const Adapter& adapter : Adapters()) {
        if (adapter.name == name) {
            D3d() = adapter.d3d;
            Win32().screenWidth = adapter.screenWidth;
            Win32().screenHeight = adapter.screenHeight;
            return true;
        }
    }
    return false;
}

} // namespace layer
