// The start-up and exit order of the program's static objects: the device manager, then
// the completion of the vertex declaration, then the texture manager; at exit the texture
// manager goes first, on every path out of WinMain.
//
// A static object's destructor is put on the run-time's exit list with __cxa_atexit the
// moment its construction ends. This test program is linked with --wrap=__cxa_atexit, so
// the registrations of the two engine objects pass through here: each logs the object as
// constructed, with how far the declaration is complete, and has its destruction logged
// as it begins.
#include "app/game.h"
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "scene/shader_data.h"
#include "scene/shader_scene.h"
#include "tests/support/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;

extern "C" int __real___cxa_atexit(void (*destructor)(void*), void* object, void* dso);

namespace {

struct Registration {
    void (*destructor)(void*);
    void* object;
    const char* className;
};
Registration registrations[2];
int registered = 0;

const char* EngineClassOf(const void* object) {
    if (object == &Manager) {
        return "qD3DManager";
    }
    if (object == &TextureManager) {
        return "qD3DTextureManager";
    }
    return nullptr;
}

void LoggedDestruction(void* registration) {
    const auto* r = static_cast<const Registration*>(registration);
    layer::Log(std::string(r->className) + "::~" + r->className + "()");
    r->destructor(r->object);
}

} // namespace

extern "C" int __wrap___cxa_atexit(void (*destructor)(void*), void* object, void* dso) {
    const char* className = EngineClassOf(object);
    if (className == nullptr || registered == 2) {
        return __real___cxa_atexit(destructor, object, dso);
    }
    layer::Log(std::string(className) + "::" + className + "()");
    layer::Log("VertexDecl[9] = " + layer::Hex(VertexDecl[9]));
    Registration& registration = registrations[registered++];
    registration = {destructor, object, className};
    return __real___cxa_atexit(LoggedDestruction, &registration, dso);
}

TEST(StartupOrder, DeviceManagerThenVertexDeclThenTextureManager) {
    ASSERT_GE(layer::Events().size(), 4u);
    EXPECT_THAT(std::vector<std::string>(layer::Events().begin(), layer::Events().begin() + 4),
                ElementsAre("qD3DManager::qD3DManager()", "VertexDecl[9] = 0x0",
                            "qD3DTextureManager::qD3DTextureManager()",
                            "VertexDecl[9] = 0xffffffff"));
}

struct Ending {
    const char* name;
    std::function<void()> setUp;
    int result;
    // What each destructor still finds to release.
    std::vector<std::string> textureManagerReleases = {};
    std::vector<std::string> deviceManagerReleases = {};
};

class ExitOrder : public testing::TestWithParam<Ending> {};

TEST_P(ExitOrder, TextureManagerIsDestroyedBeforeDeviceManagerAfterWinMainReturns) {
    const Ending& ending = GetParam();
    const ProgramRun run = RunProgram({.setUp = ending.setUp, .beforeTurn = EscapeAt(2)});
    ASSERT_TRUE(EndedCleanly(run));
    std::vector<std::string> expected = {"WinMain() -> " + std::to_string(ending.result),
                                         "qD3DTextureManager::~qD3DTextureManager()"};
    expected = Joined(expected, ending.textureManagerReleases);
    expected.push_back("qD3DManager::~qD3DManager()");
    expected = Joined(expected, ending.deviceManagerReleases);
    expected.push_back(NothingLeftAtExit);
    EXPECT_THAT(run.From("WinMain() -> "), ElementsAreArray(expected));
    EXPECT_EQ(run.exitStatus, ending.result & ExitStatusMask);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPathOutOfWinMain, ExitOrder,
    testing::Values(
        Ending{"ClassNotRegistered", [] { layer::Win32().failClassRegistration = true; }, -1},
        Ending{"WindowNotCreated", [] { layer::Win32().failWindowCreation = true; }, -2},
        Ending{"InitFailed",
               [] { layer::SetEveryResult(layer::D3dCall::CreateDevice, D3DERR_INVALIDCALL); },
               -3},
        // The device and the texture stay up without VS_Shutdown or Shutdown until these
        // destructors.
        Ending{
            "VertexShaderNotCreated",
            [] { layer::SetResult(layer::D3dCall::CreateVertexShader, 1, D3DERR_INVALIDCALL); },
            -3,
            {"Release(texture:1) -> 0"},
            EngineShutdown},
        Ending{"EscapePressed", nullptr, 0}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });
