// The engine stand-in: each member logs "Class::Member(arguments) -> result"; EM's lines
// read "EM.Write(...)" and "EM.Error(...)".
#include "linuxlayer/quarn_standin.h"

#include "linuxlayer/event_log.h"
#include "linuxlayer/recording_device.h"

#include <set>
#include <string>

qEngineManager EM;
IDirect3DDevice8* pDev = nullptr;

namespace layer {
namespace {

struct Engine {
    EngineSettings settings;
    std::set<uint16_t> loadedTextures;
};

// Never destroyed: the program's static engine objects use it until the process ends.
Engine& E() {
    static auto* engine = new Engine;
    return *engine;
}

void Constructed(const char* className) {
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

void qEngineManager::Write(const char* message) const {
    Log("EM.Write(" + Quoted(message) + ")");
}

void qEngineManager::Error(const char* message, long code) const {
    Log("EM.Error(" + Quoted(message) + ", " + Hex(static_cast<uint32_t>(code)) + ")");
}

qD3DManager::qD3DManager() : m_pState(nullptr) {
    Constructed("qD3DManager");
}

qD3DManager::~qD3DManager() {
    Log("qD3DManager::~qD3DManager()");
}

bool qD3DManager::Init(HWND hWnd, HINSTANCE hInstance, uint32_t width, uint16_t height,
                       uint32_t colourBits, uint32_t depthBits, uint32_t adapter, bool windowed,
                       bool vsync, AcceptDeviceCallback acceptDevice) {
    if (E().settings.duringInit)
        E().settings.duringInit();
    const bool succeeds = E().settings.initSucceeds;
    if (succeeds)
        pDev = &Device();
    Log("qD3DManager::Init(" + Handle(hWnd) + ", " + Handle(hInstance) + ", " +
        std::to_string(width) + ", " + std::to_string(height) + ", " +
        std::to_string(colourBits) + ", " + std::to_string(depthBits) + ", " +
        std::to_string(adapter) + ", " + Bool(windowed) + ", " + Bool(vsync) + ", " +
        Pointer(reinterpret_cast<const void*>(acceptDevice)) + ") -> " + Bool(succeeds));
    return succeeds;
}

bool qD3DManager::Shutdown() {
    const bool released = pDev != nullptr;
    pDev = nullptr;
    Log("qD3DManager::Shutdown() -> " + Bool(released));
    return released;
}

qD3DTextureManager::qD3DTextureManager() : m_pState(nullptr) {
    Constructed("qD3DTextureManager");
}

qD3DTextureManager::~qD3DTextureManager() {
    Log("qD3DTextureManager::~qD3DTextureManager()");
}

uint16_t qD3DTextureManager::LoadFromFile(const char* fileName) {
    const uint16_t handle = E().settings.textureHandle;
    if (handle != InvalidHandle)
        E().loadedTextures.insert(handle);
    Log("qD3DTextureManager::LoadFromFile(" + Quoted(fileName) + ") -> " +
        std::to_string(handle));
    return handle;
}

bool qD3DTextureManager::BindTexture(uint16_t handle, int stage) {
    const bool bound = E().loadedTextures.count(handle) != 0;
    Log("qD3DTextureManager::BindTexture(" + std::to_string(handle) + ", " +
        std::to_string(stage) + ") -> " + Bool(bound));
    return bound;
}

void qD3DTextureManager::UnbindTexture(int stage) {
    Log("qD3DTextureManager::UnbindTexture(" + std::to_string(stage) + ")");
}

void qD3DTextureManager::ReleaseTextureHandles() {
    E().loadedTextures.clear();
    Log("qD3DTextureManager::ReleaseTextureHandles()");
}
