// Start-up failures: each ends the program at once with its own exit code, logs only what
// the failing step logs, and leaves everything after it undone.
#include "linuxlayer/quarn_standin.h"
#include "linuxlayer/recording_device.h"
#include "linuxlayer/win32_model.h"
#include "tests/program/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAreArray;
using testing::IsEmpty;

// Makes one start-up step fail per table entry, runs the whole program in a child process and
// compares what it left behind with the entry. The entry's setUp goes to RunProgram and takes
// effect before WinMain, so the failure is already in place when start-up reaches that step. The
// test then checks the result, the exit status, the logged "EM." lines and the absence of the
// later calls.
struct StartupFailure {
    const char* name;
    std::function<void()> setUp;
    int result;
    // The full list in order, not a sample: an empty list demands that the run logs no "EM." line.
    std::vector<std::string> logLines;
    // Calls that must not happen.
    std::vector<std::string> neverCalled;
};

class StartupFailures : public testing::TestWithParam<StartupFailure> {};

TEST_P(StartupFailures, EndTheProgramWithTheirExitCodeAndLogLines) {
    const StartupFailure& failure = GetParam();
    const ProgramRun run = RunProgram({.setUp = failure.setUp});

    EXPECT_EQ(run.winMainResult, failure.result);
    // The process exit status keeps only the low 8 bits, so -1 arrives as 255, -2 as 254 and -3 as
    // 253.
    EXPECT_EQ(run.exitStatus, failure.result & 0xFF);
    EXPECT_THAT(run.Matching("EM."), ElementsAreArray(failure.logLines));
    // Matching compares prefixes, so a bare call name rules the call out whatever its arguments.
    for (const std::string& call : failure.neverCalled)
        EXPECT_THAT(run.Matching(call), IsEmpty()) << call;
}

// A turn of the message loop starts with PeekMessageA, so its absence shows that the loop was
// never entered.
const std::vector<std::string> LoopAndFrames = {"PeekMessageA", "Clear", "Present"};
// Destructor lines still arrive at exit, but they read "::~" after the class name and so match
// none of these prefixes.
const std::vector<std::string> Teardown = {"DeleteVertexShader", "qD3DTextureManager::Unbind",
                                           "qD3DTextureManager::Release",
                                           "qD3DManager::Shutdown"};

// The failing call itself stays out of neverCalled, because it is made and logged:
// WindowNotCreated rules out UpdateWindow but not CreateWindowExA.
INSTANTIATE_TEST_SUITE_P(
    Startup, StartupFailures,
    testing::Values(
        StartupFailure{"ClassNotRegistered",
                       [] { layer::Win32().failClassRegistration = true; },
                       -1,
                       {},
                       Joined({"CreateWindowExA", "qD3DManager::Init"}, LoopAndFrames)},
        StartupFailure{"WindowNotCreated",
                       [] { layer::Win32().failWindowCreation = true; },
                       -2,
                       {},
                       Joined({"UpdateWindow", "qD3DManager::Init"}, LoopAndFrames)},
        StartupFailure{"InitFailed",
                       [] { layer::Engine().initSucceeds = false; },
                       -3,
                       {R"(EM.Write("Game_Init: Manager.Init failed\n"))"},
                       Joined(Joined({"qD3DTextureManager::LoadFromFile", "CreateVertexShader"},
                                     LoopAndFrames),
                              Teardown)},
        StartupFailure{"VertexShaderNotCreated",
                       [] {
                           // The result set here is the 0x8876086c of the expected EM.Error line.
                           // InitFailed also ends with -3, so only the log lines tell the two
                           // failures apart.
                           layer::Device().SetResult(layer::DeviceMethod::CreateVertexShader, 1,
                                                     D3DERR_INVALIDCALL);
                       },
                       -3,
                       {R"(EM.Error("VS_Init: dev->CreateVS failed\n", 0x8876086c))",
                        R"(EM.Write("Game_Init: VS_Init() failed\n"))"},
                       Joined(LoopAndFrames, Teardown)}),
    [](const testing::TestParamInfo<StartupFailure>& info) { return info.param.name; });
