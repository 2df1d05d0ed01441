// Loads the system's d3d8.dll and creates the Direct3D 8 object from it.
#include "quarn/system_d3d8.h"

#include "platform/quarn.h"

#include <string>

namespace quarn {

bool SystemD3d8::Load() {
    if (m_module != nullptr) {
        return true;
    }
    char directory[MAX_PATH];
    const UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    if (length == 0) {
        EM.Error("qD3DManager::Init: the system directory could not be found\n",
                 static_cast<long>(GetLastError()));
        return false;
    }
    if (length >= MAX_PATH) {
        // Too long for the buffer: the call returned the size it needs, its null included,
        // and set no last error to log.
        const std::string message = "qD3DManager::Init: the system directory's path of " +
                                    std::to_string(length - 1) +
                                    " characters does not fit in MAX_PATH\n";
        EM.Write(message.c_str());
        return false;
    }
    const std::string path = std::string(directory, length) + "\\d3d8.dll";
    // The altered search path resolves d3d8.dll's own imports from the system
    // directory too.
    m_module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_module == nullptr) {
        const std::string message =
            "qD3DManager::Init: d3d8.dll could not be loaded from the system directory (" +
            path + ")\n";
        EM.Error(message.c_str(), static_cast<long>(GetLastError()));
        return false;
    }
    return true;
}

IDirect3D8* SystemD3d8::Create() {
    using CreateFunction = IDirect3D8*(WINAPI*)(UINT);
    const FARPROC address = GetProcAddress(m_module, "Direct3DCreate8");
    if (address == nullptr) {
        EM.Error("qD3DManager::Init: d3d8.dll has no Direct3DCreate8\n",
                 static_cast<long>(GetLastError()));
        return nullptr;
    }
    // Through void(*)(), the one function pointer type that converts to any other
    // without a cast-function-type warning.
    const auto create = reinterpret_cast<CreateFunction>(reinterpret_cast<void (*)()>(address));
    IDirect3D8* pD3D = create(D3D_SDK_VERSION);
    if (pD3D == nullptr) {
        EM.Write("qD3DManager::Init: Direct3DCreate8 returned no object for SDK version 220\n");
    }
    return pD3D;
}

void SystemD3d8::Free() {
    if (m_module != nullptr) {
        FreeLibrary(m_module);
        m_module = nullptr;
    }
}

} // namespace quarn
