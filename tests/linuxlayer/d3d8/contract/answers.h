// The texts of the Direct3D probe's answers, the same from the runtime and from the
// model: the result's name and, after "; ", what the call gave back or changed (outputs,
// reference counts, window sizes). Nothing that depends on the machine rather than on the
// runtime (pointers, adapter names, driver versions) goes into an answer.
#pragma once

#include "platform/d3d8_api.h"
#include "tests/support/probe_answers.h"

#include <string>

// "D3D_OK", "D3DERR_INVALIDCALL", or the code in hexadecimal for one without a name.
std::string ResultText(HRESULT hr);
// "R5G6B5", or the number of a format without a name here.
std::string FormatText(D3DFORMAT format);
// "800x600 R5G6B5 0 Hz"
std::string ModeText(const D3DDISPLAYMODE& mode);
std::string HexText(DWORD value);
// "result; outputs", or the result alone when there are none.
std::string WithOutputs(const std::string& result, const std::string& outputs);
