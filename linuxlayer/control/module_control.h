// Control of the Linux layer's model of module loading, for tests: the system's d3d8.dll,
// which can be missing or lack its export, and what the program asked for. The model
// knows one module, d3d8.dll in the system directory.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

// Last errors the model sets, with the platform's values.
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L

namespace layer {

inline constexpr const char* SystemDirectory = "C:\\windows\\system32";

struct ModuleSettings {
    // GetSystemDirectoryA fails, as it would on a broken installation.
    bool systemDirectoryFound = true;
    // Where GetSystemDirectoryA says the system is, and d3d8.dll with it. For a buffer too
    // small to take it, the call returns the size it needs and leaves the buffer alone.
    std::string systemDirectory = SystemDirectory;
    bool d3d8Installed = true;
    bool d3d8ExportsDirect3DCreate8 = true;
};
ModuleSettings& Modules();

struct LoadRequest {
    std::string fileName;
    DWORD flags;
};
// Every LoadLibraryExA call, in order.
const std::vector<LoadRequest>& LoadRequests();
// How many loads of d3d8.dll have not been freed.
int D3d8Loads();

// Back to an installed d3d8.dll that nobody has loaded.
void ResetModules();

} // namespace layer
