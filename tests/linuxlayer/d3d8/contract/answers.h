// The probe's answers in their canonical text, the same from the runtime and from the
// model: one line per answer, "case: call -> answer", where the answer is the result's
// name and, after "; ", what the call gave back or changed (outputs, reference counts,
// window sizes). The text before " -> " is the answer's key, unique in a run, by which
// two runs are compared. Nothing that depends on the machine rather than on the runtime
// (pointers, adapter names, driver versions) goes into a line.
#pragma once

#include "platform/d3d8_api.h"

#include <set>
#include <string>
#include <vector>

class Answers {
public:
    // The lines after this are the case's, until the next case begins.
    void BeginCase(const std::string& name);
    void Add(const std::string& call, const std::string& answer);
    // False when a key came twice or the file cannot be written; says why on stderr.
    bool Write(const char* path) const;

private:
    std::string m_case;
    std::vector<std::string> m_lines;
    std::set<std::string> m_keys;
    std::vector<std::string> m_repeatedKeys;
};

// "D3D_OK", "D3DERR_INVALIDCALL", or the code in hexadecimal for one without a name.
std::string ResultText(HRESULT hr);
// "R5G6B5", or the number of a format without a name here.
std::string FormatText(D3DFORMAT format);
// "800x600 R5G6B5 0 Hz"
std::string ModeText(const D3DDISPLAYMODE& mode);
std::string HexText(DWORD value);
// "result; outputs", or the result alone when there are none.
std::string WithOutputs(const std::string& result, const std::string& outputs);
