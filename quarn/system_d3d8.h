// The system's d3d8.dll, loaded at run time: MinGW ships no import library for it,
// and a run-time load lets Init fail with a log line instead of the process failing
// to start.
#pragma once

#include "platform/d3d8_api.h"

namespace quarn {

class SystemD3d8 {
public:
    SystemD3d8() = default;
    ~SystemD3d8() { Free(); }
    SystemD3d8(const SystemD3d8&) = delete;
    SystemD3d8& operator=(const SystemD3d8&) = delete;

    // Loads d3d8.dll by its full path in the system directory, never by a search that
    // could find a planted copy in the current folder. Logs one line on failure.
    bool Load();
    // A new Direct3D 8 object, or null after one log line.
    IDirect3D8* Create();
    void Free();
    // Forgets the library without unloading it, for when objects of it are still
    // alive and would call into unloaded code.
    void Abandon() { m_module = nullptr; }

private:
    HMODULE m_module = nullptr;
};

} // namespace quarn
