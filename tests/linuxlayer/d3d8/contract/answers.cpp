// Names the values in the Direct3D probe's answers as the runtime's documentation does.
#include "tests/linuxlayer/d3d8/contract/answers.h"

#include "quarn/core/error_names.h"
#include "quarn/core/formats.h"

#include <cstdio>

std::string ResultText(HRESULT hr) {
    if (hr == 0) {
        return "D3D_OK";
    }
    const char* name = quarn::ResultName(hr);
    return name != nullptr ? name : HexText(static_cast<DWORD>(hr));
}

std::string FormatText(D3DFORMAT format) {
    // The engine names every format it chooses between; A4R4G4B4 is not one of them.
    if (format == D3DFMT_UNKNOWN) {
        return "UNKNOWN";
    }
    if (format == D3DFMT_A4R4G4B4) {
        return "A4R4G4B4";
    }
    const std::string name = quarn::FormatName(static_cast<quarn::Format>(format));
    return name != "unknown" ? name : "format " + std::to_string(static_cast<unsigned>(format));
}

std::string ModeText(const D3DDISPLAYMODE& mode) {
    return std::to_string(mode.Width) + "x" + std::to_string(mode.Height) + " " +
           FormatText(mode.Format) + " " + std::to_string(mode.RefreshRate) + " Hz";
}

std::string HexText(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

std::string WithOutputs(const std::string& result, const std::string& outputs) {
    return outputs.empty() ? result : result + "; " + outputs;
}
