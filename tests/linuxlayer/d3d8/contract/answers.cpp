// Writes the answers and names the values in them.
#include "tests/linuxlayer/d3d8/contract/answers.h"

#include "quarn/core/error_names.h"
#include "quarn/core/formats.h"

#include <cstdio>

void Answers::BeginCase(const std::string& name) {
    m_case = name;
}

void Answers::Add(const std::string& call, const std::string& answer) {
    const std::string key = m_case + ": " + call;
    if (!m_keys.insert(key).second) {
        m_repeatedKeys.push_back(key);
    }
    m_lines.push_back(key + " -> " + answer);
    // As it comes, so that a runtime that crashes on a call shows the answer before it.
    std::fprintf(stderr, "%s\n", m_lines.back().c_str());
}

bool Answers::Write(const char* path) const {
    for (const std::string& key : m_repeatedKeys) {
        std::fprintf(stderr, "d3d8_probe: the answer \"%s\" came twice\n", key.c_str());
    }
    // Binary, so that the lines end in "\n" on Windows too.
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "d3d8_probe: cannot write %s\n", path);
        return false;
    }
    for (const std::string& line : m_lines) {
        std::fprintf(file, "%s\n", line.c_str());
    }
    const bool written = std::fclose(file) == 0;
    if (!written) {
        std::fprintf(stderr, "d3d8_probe: writing %s failed\n", path);
    }
    return written && m_repeatedKeys.empty();
}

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
