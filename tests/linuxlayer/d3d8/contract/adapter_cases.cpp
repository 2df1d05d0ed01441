// The system's d3d8.dll as the engine loads it, and what the Direct3D object says of its
// adapter before any device exists: the count, the modes, the display mode, the
// capabilities and the three checks of a device configuration.
#include "tests/linuxlayer/d3d8/contract/probe.h"

#include <cstring>

namespace {

// Puts fixed questions to the system's d3d8.dll and to the Direct3D object, and turns each reply
// into a line of the probe's Answers. ModuleCases needs only the Win32 loader and hands back the
// module it loaded; AdapterCases and CheckCases need probe.d3d to exist already, and CheckCases
// also reads probe.desktop. Each of them calls BeginCase before its first Add, because the case's
// name is part of the key. A failed call is an answer like any other; only ModuleCases stops
// early, when there is no path or module to go on with.
std::string LastErrorText() {
    return "last error " + std::to_string(GetLastError());
}

} // namespace

// Shared by the adapter's capabilities and the device's. The caller's text goes before each field,
// as in "GetDeviceCaps(0, HAL).MaxTextureWidth", so the fields of one call stay together and their
// keys differ. Call it only after the capabilities were filled in successfully, since it writes
// whatever the structure holds.
void CapsAnswers(Answers& answers, const std::string& call, const D3DCAPS8& caps) {
    const auto add = [&](const char* field, const std::string& value) {
        answers.Add(call + "." + field, value);
    };
    // Picks one bit out of a mask, so that a difference in the mask's other bits does not change
    // the answer.
    const auto has = [](DWORD bits, DWORD bit) { return (bits & bit) != 0 ? "set" : "clear"; };
    add("DeviceType", DeviceTypeText(caps.DeviceType));
    add("AdapterOrdinal", std::to_string(caps.AdapterOrdinal));
    add("PresentationIntervals", HexText(caps.PresentationIntervals));
    add("DevCaps.HWTRANSFORMANDLIGHT", has(caps.DevCaps, D3DDEVCAPS_HWTRANSFORMANDLIGHT));
    add("TextureCaps.POW2", has(caps.TextureCaps, D3DPTEXTURECAPS_POW2));
    add("TextureCaps.SQUAREONLY", has(caps.TextureCaps, D3DPTEXTURECAPS_SQUAREONLY));
    add("MaxTextureWidth", std::to_string(caps.MaxTextureWidth));
    add("MaxTextureHeight", std::to_string(caps.MaxTextureHeight));
    add("MaxTextureAspectRatio", std::to_string(caps.MaxTextureAspectRatio));
    add("MaxTextureBlendStages", std::to_string(caps.MaxTextureBlendStages));
    add("MaxSimultaneousTextures", std::to_string(caps.MaxSimultaneousTextures));
    add("MaxStreamStride", std::to_string(caps.MaxStreamStride));
    // Shader versions are packed numbers, so they are written in hexadecimal: vertex shader
    // version 1.1 reads 0xFFFE0101, with the major and minor numbers in the two low bytes.
    add("VertexShaderVersion", HexText(caps.VertexShaderVersion));
    add("MaxVertexShaderConst", std::to_string(caps.MaxVertexShaderConst));
    add("PixelShaderVersion", HexText(caps.PixelShaderVersion));
}

// Returns the loaded d3d8.dll, which is still loaded on return, or null when the system directory
// cannot be had or the library does not load. The answers up to that point are kept in both cases.
HMODULE ModuleCases(Answers& answers) {
    answers.BeginCase("module");
    char directory[MAX_PATH];
    const UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    // Zero means failure, and a value of MAX_PATH or more means the buffer was too small and holds
    // no usable path. The comparison with strlen confirms that the length excludes the terminator:
    // "C:\Windows\System32" gives 19, though it fills 20 bytes.
    const bool fits = length > 0 && length < MAX_PATH && std::strlen(directory) == length;
    answers.Add("GetSystemDirectoryA(MAX_PATH)", fits ? "the path's length" : "no path");
    if (!fits) {
        return nullptr;
    }
    char tooSmall[MAX_PATH];
    // The buffer is declared one byte too short on purpose: a path of 19 characters needs 20 with
    // its terminator, and in that case the function returns the size it needs. The real array is
    // larger than the size passed, and its contents are not read.
    const UINT needed = GetSystemDirectoryA(tooSmall, length);
    answers.Add("GetSystemDirectoryA(the path's length)",
                needed == length + 1 ? "the path's length + 1" : std::to_string(needed));

    // The loads below use a full path because LOAD_WITH_ALTERED_SEARCH_PATH is defined only for
    // absolute ones. The keys say "system" in its place, so they read the same wherever Windows is
    // installed.
    const std::string system(directory, length);
    // A load expected to fail, so that the error code of a missing library is on record before the
    // real load.
    const HMODULE missing = LoadLibraryExA((system + "\\lumwick_missing.dll").c_str(), nullptr,
                                           LOAD_WITH_ALTERED_SEARCH_PATH);
    answers.Add("LoadLibraryExA(system\\lumwick_missing.dll, null, "
                "LOAD_WITH_ALTERED_SEARCH_PATH)",
                missing != nullptr ? "a module" : WithOutputs("null", LastErrorText()));
    const HMODULE d3d8 =
        LoadLibraryExA((system + "\\d3d8.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    answers.Add("LoadLibraryExA(system\\d3d8.dll, null, LOAD_WITH_ALTERED_SEARCH_PATH)",
                d3d8 != nullptr ? "a module" : WithOutputs("null", LastErrorText()));
    // Without a module there are no exports to ask for, and the failed load has been written down
    // above.
    if (d3d8 == nullptr) {
        return nullptr;
    }
    answers.Add("GetProcAddress(d3d8.dll, \"Direct3DCreate8\")",
                GetProcAddress(d3d8, "Direct3DCreate8") != nullptr ? "an address" : "null");
    // Direct3DCreate9 belongs to d3d9.dll, so this asks what a lookup gives for a name the library
    // is not expected to export.
    const FARPROC other = GetProcAddress(d3d8, "Direct3DCreate9");
    answers.Add("GetProcAddress(d3d8.dll, \"Direct3DCreate9\")",
                other != nullptr ? "an address" : WithOutputs("null", LastErrorText()));
    return d3d8;
}

void AdapterCases(Probe& probe) {
    Answers& answers = probe.answers;
    IDirect3D8* d3d = probe.d3d;
    answers.BeginCase("adapter");
    answers.Add("GetAdapterCount()", std::to_string(d3d->GetAdapterCount()));
    const UINT modes = d3d->GetAdapterModeCount(0);
    answers.Add("GetAdapterModeCount(0)", std::to_string(modes));
    // Runs one index past the end: with 3 modes it asks for 0, 1, 2 and 3, and the last shows how
    // an index out of range is answered. With no modes at all it still asks for index 0.
    for (UINT i = 0; i <= modes; ++i) {
        // Cleared on each turn, so nothing of the previous mode can show up in the next line.
        D3DDISPLAYMODE mode{};
        const HRESULT hr = d3d->EnumAdapterModes(0, i, &mode);
        answers.Add("EnumAdapterModes(0, " + std::to_string(i) + ")",
                    SUCCEEDED(hr) ? WithOutputs(ResultText(hr), ModeText(mode))
                                  : ResultText(hr));
    }
    // The calls for adapter 1 show how an index past a single adapter is answered. On a machine
    // with two adapters the index is valid, and the answers differ for that reason.
    answers.Add("GetAdapterModeCount(1)", std::to_string(d3d->GetAdapterModeCount(1)));
    // Reused by the three calls below; it is read only after GetAdapterDisplayMode(0) succeeds.
    D3DDISPLAYMODE mode{};
    answers.Add("EnumAdapterModes(1, 0)", ResultText(d3d->EnumAdapterModes(1, 0, &mode)));

    HRESULT hr = d3d->GetAdapterDisplayMode(0, &mode);
    answers.Add("GetAdapterDisplayMode(0)",
                SUCCEEDED(hr) ? WithOutputs(ResultText(hr), ModeText(mode)) : ResultText(hr));
    answers.Add("GetAdapterDisplayMode(1)", ResultText(d3d->GetAdapterDisplayMode(1, &mode)));

    answers.BeginCase("caps");
    D3DCAPS8 caps{};
    hr = d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
    answers.Add("GetDeviceCaps(0, HAL)", ResultText(hr));
    if (SUCCEEDED(hr)) {
        CapsAnswers(answers, "GetDeviceCaps(0, HAL)", caps);
    }
    // Only the result is kept for these types. The HAL fields have been written out by now, so
    // caps can be overwritten from here on.
    for (const D3DDEVTYPE type : {D3DDEVTYPE_REF, D3DDEVTYPE_SW}) {
        const std::string call = "GetDeviceCaps(0, " + DeviceTypeText(type) + ")";
        answers.Add(call, ResultText(d3d->GetDeviceCaps(0, type, &caps)));
    }
    answers.Add("GetDeviceCaps(1, HAL)",
                ResultText(d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps)));
    // The same arguments as the first call except for the pointer, so a different result comes
    // from the null alone.
    answers.Add("GetDeviceCaps(0, HAL, null)",
                ResultText(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr)));
}

// Asks about whole products of formats, pairs that cannot work included, so that refusals are
// recorded as well as acceptances. None of these calls makes a device. Every combination spells
// out its formats in its key, which keeps the keys unique.
void CheckCases(Probe& probe) {
    Answers& answers = probe.answers;
    IDirect3D8* d3d = probe.d3d;
    const D3DFORMAT displays[] = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8};
    // The three display formats and the two that use the spare bits as alpha: A1R5G5B5 beside
    // X1R5G5B5, and A8R8G8B8 beside X8R8G8B8.
    const D3DFORMAT backBuffers[] = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                                     D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
    // The first two take 16 bits a pixel and the rest 32; D15S1, D24S8 and D24X4S4 have stencil
    // bits.
    const D3DFORMAT depths[] = {D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                                D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
    const D3DFORMAT textures[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                  D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};

    answers.BeginCase("check.device_type");
    // 3 display formats, 5 back buffer formats and 2 window states make 30 lines.
    for (const D3DFORMAT display : displays) {
        for (const D3DFORMAT backBuffer : backBuffers) {
            for (const BOOL windowed : {FALSE, TRUE}) {
                answers.Add("CheckDeviceType(0, HAL, " + FormatText(display) + ", " +
                                FormatText(backBuffer) + ", " +
                                (windowed ? "windowed" : "full screen") + ")",
                            ResultText(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, display,
                                                            backBuffer, windowed)));
            }
        }
    }
    // The single checks below write "desktop" in the key instead of the format's name, so the key
    // stays the same whatever colour depth the screen has.
    const D3DFORMAT desktop = probe.desktop.Format;
    answers.Add("CheckDeviceType(0, REF, desktop, desktop, windowed)",
                ResultText(d3d->CheckDeviceType(0, D3DDEVTYPE_REF, desktop, desktop, TRUE)));
    answers.Add("CheckDeviceType(1, HAL, desktop, desktop, windowed)",
                ResultText(d3d->CheckDeviceType(1, D3DDEVTYPE_HAL, desktop, desktop, TRUE)));

    answers.BeginCase("check.device_format");
    // Each adapter format is asked about 6 depth surfaces and 6 textures, which makes 36 lines.
    // The usage is DEPTHSTENCIL for the surfaces and 0 for the plain textures.
    for (const D3DFORMAT adapter : displays) {
        for (const D3DFORMAT depth : depths) {
            answers.Add("CheckDeviceFormat(0, HAL, " + FormatText(adapter) +
                            ", DEPTHSTENCIL, SURFACE, " + FormatText(depth) + ")",
                        ResultText(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapter,
                                                          D3DUSAGE_DEPTHSTENCIL,
                                                          D3DRTYPE_SURFACE, depth)));
        }
        for (const D3DFORMAT texture : textures) {
            answers.Add("CheckDeviceFormat(0, HAL, " + FormatText(adapter) + ", 0, TEXTURE, " +
                            FormatText(texture) + ")",
                        ResultText(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapter, 0,
                                                          D3DRTYPE_TEXTURE, texture)));
        }
    }
    answers.Add("CheckDeviceFormat(0, REF, desktop, 0, TEXTURE, A8R8G8B8)",
                ResultText(d3d->CheckDeviceFormat(0, D3DDEVTYPE_REF, desktop, 0,
                                                  D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8)));
    answers.Add("CheckDeviceFormat(1, HAL, desktop, 0, TEXTURE, A8R8G8B8)",
                ResultText(d3d->CheckDeviceFormat(1, D3DDEVTYPE_HAL, desktop, 0,
                                                  D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8)));

    answers.BeginCase("check.depth_stencil_match");
    // 2 adapter formats, 3 targets and 6 depth formats make 36 lines. They include pairs of
    // unequal pixel size, such as an R5G6B5 target with D24S8.
    for (const D3DFORMAT adapter : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        for (const D3DFORMAT target : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}) {
            for (const D3DFORMAT depth : depths) {
                answers.Add("CheckDepthStencilMatch(0, HAL, " + FormatText(adapter) + ", " +
                                FormatText(target) + ", " + FormatText(depth) + ")",
                            ResultText(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, adapter,
                                                                   target, depth)));
            }
        }
    }
    answers.Add("CheckDepthStencilMatch(0, REF, desktop, desktop, D16)",
                ResultText(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_REF, desktop, desktop,
                                                       D3DFMT_D16)));
    answers.Add("CheckDepthStencilMatch(1, HAL, desktop, desktop, D16)",
                ResultText(d3d->CheckDepthStencilMatch(1, D3DDEVTYPE_HAL, desktop, desktop,
                                                       D3DFMT_D16)));
}
