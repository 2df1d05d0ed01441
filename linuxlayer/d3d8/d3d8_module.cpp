// The Linux layer's module loading: d3d8.dll in the system directory, found by its full
// path or by the search that a bare name starts, with a load count that FreeLibrary
// lowers, and the last error of each failing call. d3d8.dll's one export is the model's
// Direct3DCreate8, and the objects it makes run code of that module, so they must not
// outlive its last load.
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/module_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/d3d8/model_call.h"
#include "linuxlayer/d3d8/model_objects.h"

#include <cstring>
#include <strings.h>

namespace layer {
namespace {

constexpr const char* D3d8Name = "d3d8.dll";
constexpr const char* ExportName = "Direct3DCreate8";

struct Model {
    ModuleSettings settings;
    std::vector<LoadRequest> requests;
    int d3d8Loads = 0;
};

// Never destroyed: the program's exit-time destructors still unload modules.
Model& M() {
    static auto* model = new Model;
    return *model;
}

HMODULE D3d8Module() {
    static int module;
    NameHandle(&module, D3d8Name);
    return reinterpret_cast<HMODULE>(&module);
}

std::string D3d8Path() {
    return M().settings.systemDirectory + "\\" + D3d8Name;
}

// A bare name is searched for, and the search ends in the system directory.
bool NamesD3d8(const char* fileName) {
    return strcasecmp(fileName, D3d8Path().c_str()) == 0 || strcasecmp(fileName, D3d8Name) == 0;
}

bool D3d8Loaded() {
    return M().d3d8Loads > 0;
}

void SetD3d8Loads(int loads) {
    M().d3d8Loads = loads;
    SetD3d8Loaded(D3d8Loaded());
}

IDirect3D8* WINAPI Direct3DCreate8(UINT SDKVersion) {
    const ModelCall call(D3dCall::Direct3DCreate8, nullptr);
    // Each SDK's runtime makes objects only for the headers it was built with, as the
    // documentation's D3D_SDK_VERSION says; Wine's makes one for any version.
    Direct3DModel* d3d = nullptr;
    if (call.Going() && SDKVersion == D3D_SDK_VERSION) {
        d3d = &MakeObject<Direct3DModel>("d3d");
    }
    return call.Give(
        static_cast<IDirect3D8*>(d3d), [&] { return std::to_string(SDKVersion); },
        [&] { return d3d == nullptr ? std::string("null") : d3d->Name(); });
}

FARPROC Direct3DCreate8Export() {
    // Through void(*)(), the one function pointer type that converts to any other
    // without a cast-function-type warning.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&Direct3DCreate8));
}

// Reports, as d3d8.dll is unloaded, each of its objects that is still alive.
void CheckNothingLeftOfD3d8() {
    const std::vector<std::string> live = LiveObjects();
    if (live.empty()) {
        return;
    }
    std::string names;
    for (const std::string& name : live) {
        names += (names.empty() ? "" : ", ") + name;
    }
    ReportModelError("d3d8.dll unloaded while " + names + " still have references");
}

} // namespace

ModuleSettings& Modules() {
    return M().settings;
}

const std::vector<LoadRequest>& LoadRequests() {
    return M().requests;
}

int D3d8Loads() {
    return M().d3d8Loads;
}

void ResetModules() {
    M() = Model{};
    SetLastError(0);
    SetD3d8Loaded(false);
}

} // namespace layer

using namespace layer;

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
    const std::string& directory = M().settings.systemDirectory;
    const auto length = static_cast<UINT>(directory.size());
    UINT result = 0;
    if (!M().settings.systemDirectoryFound) {
        SetLastError(ERROR_PATH_NOT_FOUND);
    } else if (uSize <= length) {
        result = length + 1; // the size the buffer needs
    } else {
        std::memcpy(lpBuffer, directory.c_str(), length + 1);
        result = length;
    }
    Log("GetSystemDirectoryA(" + std::to_string(uSize) + ") -> " + std::to_string(result));
    return result;
}

HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
    M().requests.push_back({lpLibFileName, dwFlags});
    HMODULE module = nullptr;
    if (hFile != nullptr || !M().settings.d3d8Installed || !NamesD3d8(lpLibFileName)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    } else {
        SetD3d8Loads(M().d3d8Loads + 1);
        module = D3d8Module();
    }
    Log("LoadLibraryExA(" + Quoted(lpLibFileName) + ", " + Pointer(hFile) + ", " +
        Hex(dwFlags) + ") -> " + Handle(module));
    return module;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    FARPROC address = nullptr;
    if (hModule != D3d8Module() || !D3d8Loaded() || !M().settings.d3d8ExportsDirect3DCreate8 ||
        std::strcmp(lpProcName, ExportName) != 0) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    } else {
        address = Direct3DCreate8Export();
    }
    Log("GetProcAddress(" + Handle(hModule) + ", " + Quoted(lpProcName) + ") -> " +
        (address == nullptr ? "null" : ExportName));
    return address;
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    const bool freed = hLibModule == D3d8Module() && D3d8Loaded();
    if (freed) {
        SetD3d8Loads(M().d3d8Loads - 1);
        if (!D3d8Loaded()) {
            CheckNothingLeftOfD3d8();
        }
    } else {
        ReportModelError("FreeLibrary of " + Handle(hLibModule) + ", which is not loaded");
    }
    Log("FreeLibrary(" + Handle(hLibModule) + ") -> " + std::to_string(freed));
    return freed ? TRUE : FALSE;
}
