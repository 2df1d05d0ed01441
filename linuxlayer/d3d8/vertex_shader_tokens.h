// Inside the Linux layer: how the model's device reads a vertex shader's token streams, as
// Wine's d3d8 reads them. A declaration runs to D3DVSD_END(), its constants' DWORDs read
// whole; a function has a vs.1.0 or vs.1.1 version token, then instructions of those
// versions, each with its parameter tokens, and comments, each with the DWORDs it
// carries, up to the end token. Of the instructions it knows the demo's; another of vs.1.x
// is a model error.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace layer {

// A token stream to its end token, or as far as the device reads one that has none.
struct TokenStream {
    std::vector<DWORD> tokens;
    bool ended = false;
};
// Both are empty and not ended for a null pointer.
TokenStream ReadDeclaration(const DWORD* declaration);
TokenStream ReadFunction(const DWORD* function);

// Why the device refuses the function, or "" when it takes it.
std::string VertexShaderRefusal(const DWORD* function);

} // namespace layer
