// Start-up failures: each ends the program at once with its own exit code, logs only what
// the failing step logs, and leaves everything after it undone.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/module_control.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAreArray;
using testing::IsEmpty;

// Breaks one start-up step per run and checks how the program gives up. Each table row carries a
// function that arms the fault; the test hands it to RunProgram as setUp, then compares the
// finished run with the row's exit code, engine log and list of forbidden calls. Three rows share
// the result -3, so their log lines are what tells those failures apart.
struct StartupFailure {
    const char* name;
    std::function<void()> setUp;
    int result;
    // The complete engine log in order, newlines included; an empty list means that nothing may be
    // logged.
    std::vector<std::string> logLines;
    // Calls that must not happen.
    std::vector<std::string> neverCalled;
};

class StartupFailures : public testing::TestWithParam<StartupFailure> {};

TEST_P(StartupFailures, EndTheProgramWithTheirExitCodeAndLogLines) {
    const StartupFailure& failure = GetParam();
    const ProgramRun run = RunProgram({.setUp = failure.setUp});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_EQ(run.winMainResult, failure.result);
    // A Linux process status keeps only the low eight bits of an exit code, so -3 arrives as 253,
    // while winMainResult keeps its sign.
    EXPECT_EQ(run.exitStatus, failure.result & ExitStatusMask);
    EXPECT_THAT(run.EngineLog(), ElementsAreArray(failure.logLines));
    // A bare name matches a call whatever its arguments. Absence also holds for a misspelt name,
    // so spell each as the trace prints it.
    for (const std::string& call : failure.neverCalled) {
        EXPECT_THAT(run.Matching(call), IsEmpty()) << call;
    }
}

const std::vector<std::string> LoopAndFrames = {"PeekMessageA", "Clear", "Present"};
// Must stay above SceneAndTeardown, which copies it during initialisation in definition order.
const std::vector<std::string> SceneTeardown = {"DeleteVertexShader", "SetTexture"};
const std::vector<std::string> SceneAndTeardown =
    Joined({"CreateTexture", "SetRenderState", "CreateVertexShader"}, SceneTeardown);
const std::string InitFailed = "Game_Init: Manager.Init failed\n";

// The later a step fails, the fewer calls can be forbidden: the shader row drops CreateTexture,
// SetRenderState and CreateVertexShader but still forbids the teardown.
INSTANTIATE_TEST_SUITE_P(
    Startup, StartupFailures,
    testing::Values(
        StartupFailure{"ClassNotRegistered",
                       [] { layer::Win32().failClassRegistration = true; },
                       -1,
                       {},
                       Joined({"CreateWindowExA", "LoadLibraryExA"}, LoopAndFrames)},
        StartupFailure{"WindowNotCreated",
                       [] { layer::Win32().failWindowCreation = true; },
                       -2,
                       {},
                       Joined({"UpdateWindow", "LoadLibraryExA"}, LoopAndFrames)},
        StartupFailure{"NoDirect3D",
                       [] { layer::Modules().d3d8Installed = false; },
                       -3,
                       {"qD3DManager::Init: d3d8.dll could not be loaded from the system "
                        "directory (C:\\windows\\system32\\d3d8.dll): 0x0000007E\n",
                        InitFailed},
                       Joined(Joined({"Direct3DCreate8", "CreateDevice"}, SceneAndTeardown),
                              LoopAndFrames)},
        // The last candidate is the windowed one on the 1024x768 X8R8G8B8 desktop.
        StartupFailure{"NoDeviceCreated",
                       [] {
                           // Every call has to fail, since after a single failure the program
                           // would go on to its next candidate.
                           layer::SetEveryResult(layer::D3dCall::CreateDevice,
                                                 D3DERR_OUTOFVIDEOMEMORY);
                       },
                       -3,
                       {"qD3DManager::Init: CreateDevice failed for windowed 1024x768 "
                        "X8R8G8B8, depth D15S1, software vertex processing: 0x8876017C "
                        "D3DERR_OUTOFVIDEOMEMORY\n",
                        InitFailed},
                       Joined(SceneAndTeardown, LoopAndFrames)},
        StartupFailure{
            "VertexShaderNotCreated",
            [] { layer::SetResult(layer::D3dCall::CreateVertexShader, 1, D3DERR_INVALIDCALL); },
            -3,
            {"VS_Init: dev->CreateVS failed: 0x8876086C D3DERR_INVALIDCALL\n",
             "Game_Init: VS_Init() failed\n"},
            Joined(SceneTeardown, LoopAndFrames)}),
    [](const testing::TestParamInfo<StartupFailure>& info) { return info.param.name; });
