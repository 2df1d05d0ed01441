// The engine stand-in: each member logs "Class::Member(arguments) -> result"; EM's lines
// read "EM.Write(...)" and "EM.Error(...)". It keeps the device's references as Direct3D 8
// and the real engine do, so that whatever the program leaves held shows.
#include "linuxlayer/quarn_standin.h"

#include "linuxlayer/event_log.h"
#include "linuxlayer/recording_device.h"

#include <cstdlib>
#include <set>
#include <string>

qEngineManager EM;
IDirect3DDevice8* pDev = nullptr;

namespace layer {
namespace {

struct Engine {
    EngineSettings settings;
    // One reference held by the device manager from a true Init, one by each loaded
    // texture until it is released; the device is gone when none is left.
    int deviceReferences = 0;
};

// Never destroyed: the program's static engine objects use it until the process ends.
Engine& E() {
    static auto* engine = new Engine;
    return *engine;
}

// True when that was the device's last reference.
bool ReleaseDeviceReferences(int count) {
    E().deviceReferences -= count;
    return E().deviceReferences == 0;
}

void LogReferencesAtExit() {
    Log("at exit: " + std::to_string(E().deviceReferences) + " device references");
}

void Constructed(const char* className) {
    // Registered before the first engine object's destructor is, so that it runs after
    // the destructors of both: what they leave is what the process leaks.
    [[maybe_unused]] static const bool bReportsAtExit = std::atexit(LogReferencesAtExit) == 0;
    Log(std::string(className) + "::" + className + "()");
    if (OnEngineObjectConstructed != nullptr)
        OnEngineObjectConstructed(className);
}

} // namespace

EngineSettings& Engine() {
    return E().settings;
}

} // namespace layer

using namespace layer;

struct qD3DManager::State {
    bool holdsDevice = false;
};

struct qD3DTextureManager::State {
    std::set<uint16_t> textures;

    void Release() {
        ReleaseDeviceReferences(static_cast<int>(textures.size()));
        textures.clear();
    }
};

void qEngineManager::Write(const char* message) const {
    Log("EM.Write(" + Quoted(message) + ")");
}

void qEngineManager::Error(const char* message, long code) const {
    Log("EM.Error(" + Quoted(message) + ", " + Hex(static_cast<uint32_t>(code)) + ")");
}

qD3DManager::qD3DManager() : m_pState(new State) {
    Constructed("qD3DManager");
}

// Like the engine's, releases the device when Shutdown has not.
qD3DManager::~qD3DManager() {
    if (m_pState->holdsDevice)
        ReleaseDeviceReferences(1);
    delete m_pState;
    Log("qD3DManager::~qD3DManager()");
}

bool qD3DManager::Init(HWND hWnd, HINSTANCE hInstance, uint32_t width, uint16_t height,
                       uint32_t colourBits, uint32_t depthBits, uint32_t adapter, bool windowed,
                       bool vsync, AcceptDeviceCallback acceptDevice) {
    if (E().settings.duringInit)
        E().settings.duringInit();
    const bool succeeds = E().settings.initSucceeds;
    if (succeeds) {
        if (!m_pState->holdsDevice)
            ++E().deviceReferences;
        m_pState->holdsDevice = true;
        pDev = &Device();
    }
    Log("qD3DManager::Init(" + Handle(hWnd) + ", " + Handle(hInstance) + ", " +
        std::to_string(width) + ", " + std::to_string(height) + ", " +
        std::to_string(colourBits) + ", " + std::to_string(depthBits) + ", " +
        std::to_string(adapter) + ", " + Bool(windowed) + ", " + Bool(vsync) + ", " +
        Pointer(reinterpret_cast<const void*>(acceptDevice)) + ") -> " + Bool(succeeds));
    return succeeds;
}

// True, as the engine's, when the device's last reference went; a device that something
// still holds is logged with the engine's line.
bool qD3DManager::Shutdown() {
    bool released = false;
    if (m_pState->holdsDevice) {
        m_pState->holdsDevice = false;
        released = ReleaseDeviceReferences(1);
        if (!released)
            EM.Write(("qD3DManager::Shutdown: the device still has " +
                      std::to_string(E().deviceReferences) +
                      " references after the engine's release\n")
                         .c_str());
    }
    pDev = nullptr;
    Log("qD3DManager::Shutdown() -> " + Bool(released));
    return released;
}

qD3DTextureManager::qD3DTextureManager() : m_pState(new State) {
    Constructed("qD3DTextureManager");
}

// Like the engine's, releases the textures still held.
qD3DTextureManager::~qD3DTextureManager() {
    m_pState->Release();
    delete m_pState;
    Log("qD3DTextureManager::~qD3DTextureManager()");
}

// A texture is made only on a device, and holds a reference to it.
uint16_t qD3DTextureManager::LoadFromFile(const char* fileName) {
    const uint16_t handle = E().settings.textureHandle;
    if (handle != InvalidHandle && pDev != nullptr && m_pState->textures.insert(handle).second)
        ++E().deviceReferences;
    Log("qD3DTextureManager::LoadFromFile(" + Quoted(fileName) + ") -> " +
        std::to_string(handle));
    return handle;
}

bool qD3DTextureManager::BindTexture(uint16_t handle, int stage) {
    const bool bound = m_pState->textures.count(handle) != 0;
    if (Recording())
        Log("qD3DTextureManager::BindTexture(" + std::to_string(handle) + ", " +
            std::to_string(stage) + ") -> " + Bool(bound));
    return bound;
}

void qD3DTextureManager::UnbindTexture(int stage) {
    Log("qD3DTextureManager::UnbindTexture(" + std::to_string(stage) + ")");
}

void qD3DTextureManager::ReleaseTextureHandles() {
    m_pState->Release();
    Log("qD3DTextureManager::ReleaseTextureHandles()");
}
