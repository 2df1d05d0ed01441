// Frames: the device calls of one frame in their order, what a failing call logs and cuts
// short, the frame without its texture, and the scene's tear-down.
#include "app/game.h"
#include "app/shell_state.h"
#include "linuxlayer/control/clock_control.h"
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/local_time_control.h"
#include "linuxlayer/control/path_names_control.h"
#include "linuxlayer/control/trace.h"
#include "scene/shader_data.h"
#include "scene/shader_scene.h"
#include "tests/support/scenario.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using layer::D3dCall;
using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

namespace {

// One frame's calls by name, without the PeekMessageA that opens its turn. The position of an
// entry matters: the SetTexture case below cuts the list after entry 5, SetTexture, so a call
// added before it must move that cut too.
const std::vector<std::string> WholeFrame = {"Clear",
                                             "BeginScene",
                                             "timeGetTime",
                                             "SetVertexShaderConstant",
                                             "SetVertexShaderConstant",
                                             "SetTexture",
                                             "SetVertexShader",
                                             "DrawPrimitiveUP",
                                             "EndScene",
                                             "Present"};

} // namespace

// Escape comes before turn 3, so turns 1 and 2 draw and the run reads "FF...". The first frame is
// checked with its arguments, the second by call names.
TEST(Frame, ClearsBeginsDrawsTheSquareEndsAndPresents) {
    // With the clock fixed, the reading in the trace is known: 5000 ms, which VS_Main turns into
    // an angle of about 5 radians.
    const ProgramRun run = RunProgram({
        .setUp = [] { layer::SetClock(5000); },
        .beforeTurn = EscapeAt(3),
    });
    ASSERT_TRUE(EndedCleanly(run));

    // ElementsAre wants the whole turn, so an added, missing or reordered call fails here. For the
    // matrix, the first register and the count of 4 are compared, but not the values between the
    // braces. The draw call's 6 is D3DPT_TRIANGLEFAN, its 2 the triangles and its 24
    // sizeof(ShaderVertex).
    EXPECT_THAT(
        run.Turn(1),
        ElementsAre(Peek + " -> 0", "Clear(0, null, 0x3, 0xff000032, 1, 0) -> 0x0",
                    "BeginScene() -> 0x0", "timeGetTime() -> 5000",
                    AllOf(StartsWith("SetVertexShaderConstant(4, {"), EndsWith("}, 4) -> 0x0")),
                    "SetVertexShaderConstant(8, {0, 1, 0, 0}, 1) -> 0x0",
                    "SetTexture(0, texture:1) -> 0x0", "SetVertexShader(0x101) -> 0x0",
                    "DrawPrimitiveUP(6, 2, " + layer::Pointer(QuadVertices) + ", 24) -> 0x0",
                    "EndScene() -> 0x0", "Present(null, null, null, null) -> 0x0"));
    EXPECT_THAT(CallNames(run.Turn(2)), ElementsAreArray(Joined({"PeekMessageA"}, WholeFrame)));
    EXPECT_EQ(run.FramesByTurn(), "FF...");
}

struct FailingCall {
    const char* name;
    D3dCall method;
    // Counted from 1 over the whole run, not per frame. VS_Main sets constants twice a frame, so
    // calls 1 and 2 belong to the first frame and 3 and 4 to the second.
    int nthCall; // the call that falls in the second frame
    // The calls of the second frame after its PeekMessageA.
    std::vector<std::string> frame;
    // The engine log of the entire run in order, not just of the second frame; empty for a result
    // that the program ignores.
    std::vector<std::string> logLines;
    // A failure that is tested ends the run; an ignored one goes unnoticed.
    std::string framesByTurn;
};

class FailingDeviceCall : public testing::TestWithParam<FailingCall> {};

// The first frame succeeds and the second meets the failure. Escape waits until turn 4, so the two
// outcomes differ: a tested failure closes the program by itself after "FF.", while an ignored one
// lets a third frame through and gives "FFF...".
TEST_P(FailingDeviceCall, IsLoggedAndEndsTheRunOnlyWhenTested) {
    const FailingCall& failing = GetParam();
    const ProgramRun run = RunProgram({
        .setUp =
            [&failing] {
                // Capturing the parameter by reference is enough, since gtest keeps it alive for
                // the whole test.
                layer::SetResult(failing.method, failing.nthCall, D3DERR_DEVICELOST);
            },
        .beforeTurn = EscapeAt(4),
    });
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_THAT(CallNames(run.Turn(2)),
                ElementsAreArray(Joined({"PeekMessageA"}, failing.frame)));
    EXPECT_THAT(run.EngineLog(), ElementsAreArray(failing.logLines));
    // A turn whose frame was cut short still counts as F: the Clear case stops at its first device
    // call and yet expects "FF.".
    EXPECT_EQ(run.FramesByTurn(), failing.framesByTurn);
    // One match means that the engine is shut down exactly once, whether the failure or Escape
    // ended the run.
    EXPECT_THAT(run.Matching(EngineShutdown.front()), SizeIs(1));
    // A failed frame does not show in the exit code; the log is where it can be seen.
    EXPECT_EQ(run.winMainResult, 0);
}

// Each failure is one engine log line, the run's first, then the close.
std::vector<std::string> Failed(std::vector<std::string> calls, int logLines) {
    // The run's first log line makes other calls than the later ones, hence the choice by index.
    // Failed({"Clear"}, 1) gives Clear, the calls of a first line and PostMessageA. A failure
    // inside VS_Main passes 2, because VS_Main logs a line and Game_Main then logs its own.
    for (int i = 0; i < logLines; ++i) {
        calls = Joined(calls, i == 0 ? FirstEngineLogLine : EngineLogLine);
    }
    // The close request comes last. EndScene and Present are missing after an earlier failure
    // because the frame is abandoned where it failed.
    return Joined(calls, {"PostMessageA"});
}

// Game_Main sees just the false that VS_Main returns, so this line carries no result code.
const std::string VsMainFailed = "Game_Main: VS_Main() failed\n";
// VS_Main passes its text and the HRESULT separately; in the log the code and its name stand
// before the newline. Both constant uploads log this same text, so the matrix and spare cases
// differ in their call lists, which hold one or two SetVertexShaderConstant entries.
const std::string SetVscFailed = "VS_Main: dev->SetVSC failed: 0x88760868 D3DERR_DEVICELOST\n";

// The SetTexture case splices the log line's calls into the frame: entries 0 to 5 end with
// SetTexture, then come the calls of the first log line, then entries 6 to 9 from SetVertexShader
// to Present. The Present case uses the whole frame, since nothing is left to cut when the last
// call fails.
INSTANTIATE_TEST_SUITE_P(
    Frame, FailingDeviceCall,
    testing::Values(
        FailingCall{"Clear",
                    D3dCall::Clear,
                    2,
                    Failed({"Clear"}, 1),
                    {"Game_Main: clear failed: 0x88760868 D3DERR_DEVICELOST\n"},
                    "FF."},
        FailingCall{
            "MatrixConstants",
            D3dCall::SetVertexShaderConstant,
            3,
            Failed({"Clear", "BeginScene", "timeGetTime", "SetVertexShaderConstant"}, 2),
            {SetVscFailed, VsMainFailed},
            "FF."},
        FailingCall{"SpareConstant",
                    D3dCall::SetVertexShaderConstant,
                    4,
                    Failed({"Clear", "BeginScene", "timeGetTime", "SetVertexShaderConstant",
                            "SetVertexShaderConstant"},
                           2),
                    {SetVscFailed, VsMainFailed},
                    "FF."},
        FailingCall{"SetVertexShader",
                    D3dCall::SetVertexShader,
                    2,
                    Failed({"Clear", "BeginScene", "timeGetTime", "SetVertexShaderConstant",
                            "SetVertexShaderConstant", "SetTexture", "SetVertexShader"},
                           2),
                    {"VS_Main: setvs failed: 0x88760868 D3DERR_DEVICELOST\n", VsMainFailed},
                    "FF."},
        FailingCall{"Present",
                    D3dCall::Present,
                    2,
                    Failed(WholeFrame, 1),
                    {"Game_Main: present failed: 0x88760868 D3DERR_DEVICELOST\n"},
                    "FF."},
        FailingCall{"BeginScene", D3dCall::BeginScene, 2, WholeFrame, {}, "FFF..."},
        // BindTexture logs a failing SetTexture, and the frame goes on.
        FailingCall{
            "SetTexture",
            D3dCall::SetTexture,
            2,
            Joined(Joined(std::vector<std::string>(WholeFrame.begin(), WholeFrame.begin() + 6),
                          FirstEngineLogLine),
                   std::vector<std::string>(WholeFrame.begin() + 6, WholeFrame.end())),
            {"qD3DTextureManager::BindTexture: SetTexture failed: 0x88760868 "
             "D3DERR_DEVICELOST\n"},
            "FFF..."},
        FailingCall{"DrawPrimitiveUP", D3dCall::DrawPrimitiveUP, 2, WholeFrame, {}, "FFF..."},
        FailingCall{"EndScene", D3dCall::EndScene, 2, WholeFrame, {}, "FFF..."}),
    [](const testing::TestParamInfo<FailingCall>& info) { return info.param.name; });

TEST(Frame, IgnoresAFailingCullModeChange) {
    // VS_Init drops the result of SetRenderState, so the failure must leave neither a log line nor
    // a change in the frames.
    const ProgramRun run = RunProgram({
        .setUp = [] { layer::SetResult(D3dCall::SetRenderState, 1, D3DERR_INVALIDCALL); },
        .beforeTurn = EscapeAt(3),
    });
    ASSERT_TRUE(EndedCleanly(run));
    EXPECT_THAT(run.EngineLog(), IsEmpty());
    EXPECT_EQ(run.FramesByTurn(), "FF...");
}

TEST(Frame, WithoutItsTextureTheSquareIsStillDrawnEveryFrame) {
    // An empty textureFile runs the program without texture.bmp. Escape before turn 4 leaves three
    // frames, the three draws counted below.
    const ProgramRun run = RunProgram({.beforeTurn = EscapeAt(4), .textureFile = {}});
    ASSERT_TRUE(EndedCleanly(run));

    // The engine's one line; the failure handle then binds nothing, every frame.
    EXPECT_THAT(run.EngineLog(),
                ElementsAre("qD3DTextureManager::LoadFromFile: \"texture.bmp\": cannot be "
                            "opened as " +
                            std::string(layer::CurrentDirectory) + "\\texture.bmp\n"));
    EXPECT_THAT(run.Matching("CreateTexture"), IsEmpty());
    // The pattern goes on to "texture" so that it finds a bound texture but not the SetTexture(0,
    // null) of an unbinding.
    EXPECT_THAT(run.Matching("SetTexture(0, texture"), IsEmpty());
    EXPECT_THAT(run.Matching("DrawPrimitiveUP"), SizeIs(3));
    EXPECT_EQ(run.winMainResult, 0);
}

// A failing SetTexture logs a line every frame: standard error has each, quarn.log the
// line once and then, as the program shuts down, the count of its repeats.
TEST(Frame, ALineLoggedEveryFrameIsInTheLogFileOnceWithItsCount) {
    const ProgramRun run = RunProgram({
        .setUp =
            [] {
                // The log file's heading holds the local time of the run, which has to be fixed
                // for the text to be compared exactly.
                layer::FixLocalTime({2025, 3, 4, 14, 3, 22, 0});
                // Calls 1 to 3 are the bindings of the three frames. The unbinding in VS_Shutdown
                // is the fourth call and succeeds, so it adds no line of its own.
                for (int call = 1; call <= 3; ++call) {
                    layer::SetResult(D3dCall::SetTexture, call, D3DERR_INVALIDCALL);
                }
            },
        .beforeTurn = EscapeAt(4),
        .afterWinMain =
            [] {
                // The file is read after WinMain because the repeat count is written at shutdown.
                // A file that cannot be opened gives empty text, which fails the comparison below.
                std::ostringstream text;
                text << std::ifstream("quarn.log").rdbuf();
                layer::Log("quarn.log: " + layer::Quoted(text.str().c_str()));
            },
    });
    ASSERT_TRUE(EndedCleanly(run));

    const std::string line =
        "qD3DTextureManager::BindTexture: SetTexture failed: 0x8876086C D3DERR_INVALIDCALL\n";
    EXPECT_THAT(run.EngineLog(), ElementsAre(line, line, line));
    // One written line and "repeated 2 more times" account for the three on standard error. The
    // expected text goes through the same Quoted as the file's, so both are escaped alike.
    EXPECT_THAT(
        run.Matching("quarn.log: "),
        ElementsAre(
            "quarn.log: " +
            layer::Quoted(("== Run of 2025-03-04 14:03:22 (local time), Quarn " QUARN_VERSION
                           " ==\n" +
                           line + "(repeated 2 more times)\n")
                              .c_str())));
}

TEST(Frame, TheSquaresTextureHoldsTheImageOfTextureBmp) {
    const ProgramRun run = RunProgram(
        {.beforeTurn = EscapeAt(2), .afterWinMain = [] { LogTexture("texture:1"); }});
    ASSERT_TRUE(EndedCleanly(run));

    std::string texels;
    // Joins the texels as the trace prints them, with a comma before all but the first.
    for (uint32_t texel : SceneTexels) {
        texels += (texels.empty() ? "" : ", ") + layer::Hex(texel);
    }
    EXPECT_THAT(run.Matching("CreateTexture"),
                ElementsAre("CreateTexture(4, 2, 1, 0x0, A8R8G8B8, MANAGED) -> 0x0 texture:1"));
    // The space after "texture:1" picks out the line of LogTexture; the CreateTexture line ends at
    // that name and SetTexture follows it with a bracket.
    EXPECT_THAT(
        run.Matching("texture:1 "),
        ElementsAre("texture:1 4x2 " + std::to_string(D3DFMT_A8R8G8B8) + " {" + texels + "}"));
}

// The texture stays bound when unbinding fails; released all the same, it lets the device
// go, as on the runtime: the engine's one line, and nothing left at exit.
TEST(Scene, AFailingUnbindAtShutdownLeavesNothingBehind) {
    const ProgramRun run = RunProgram({
        .setUp =
            [] {
                // VS_Shutdown deletes the shader before it unbinds, so a hook on the deletion lets
                // the frame's binding succeed and makes the unbinding fail.
                layer::OnCall(D3dCall::DeleteVertexShader, [] {
                    layer::SetEveryResult(D3dCall::SetTexture, D3DERR_INVALIDCALL);
                });
            },
        .beforeTurn = EscapeAt(2),
    });
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_THAT(run.EngineLog(),
                ElementsAre("qD3DTextureManager::UnbindTexture: SetTexture failed: 0x8876086C "
                            "D3DERR_INVALIDCALL\n"));
    EXPECT_THAT(run.From("Release(texture:1)", 4),
                ElementsAreArray(Joined({"Release(texture:1) -> 0"}, EngineShutdown)));
    EXPECT_EQ(run.winMainResult, 0);
}

class SceneShutdown : public testing::TestWithParam<HRESULT> {};

// VS_Shutdown called once more after WinMain, with a new device and texture on a new
// window, finds no shader: the handle went back to the sentinel, whatever
// DeleteVertexShader returned. It unbinds and releases the texture all the same.
TEST_P(SceneShutdown, DeletesTheShaderOnlyWhenThereIsOneAndAlwaysReleasesTheTextures) {
    const HRESULT deleteResult = GetParam();
    // VS_Init is not run again for the second round, so hVertexShader still holds what the first
    // VS_Shutdown left there, which is the value under test.
    const ProgramRun run = RunProgram({
        .setUp =
            [deleteResult] { layer::SetResult(D3dCall::DeleteVertexShader, 1, deleteResult); },
        .beforeTurn = EscapeAt(2),
        .afterWinMain =
            [] {
                const HWND window =
                    CreateWindowExA(0, "LumwickClass", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024,
                                    768, nullptr, nullptr, hAppInstance, nullptr);
                Manager.Init(window, hAppInstance, 800, 600, 16, 16, 0, false, false,
                             AcceptDevice);
                TextureManager.LoadFromFile("texture.bmp");
                // A marker in the trace, from which the calls of the second shutdown are picked
                // out below.
                layer::Log("VS_Shutdown again");
                VS_Shutdown();
                Manager.Shutdown();
            },
    });
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_THAT(run.From("DeleteVertexShader", 3),
                ElementsAre("DeleteVertexShader(0x101) -> " +
                                layer::Hex(static_cast<uint32_t>(deleteResult)),
                            "SetTexture(0, null) -> 0x0", "Release(texture:1) -> 0"));
    EXPECT_THAT(run.From("VS_Shutdown again", 3),
                ElementsAre("VS_Shutdown again", "SetTexture(0, null) -> 0x0",
                            "Release(texture:2) -> 0"));
    // Counted over both shutdowns: a handle kept after a failed deletion would show up here as a
    // second call.
    EXPECT_THAT(run.Matching("DeleteVertexShader"), SizeIs(1));
    // VS_Shutdown does not look at the result of the deletion, so the failing case logs nothing
    // either.
    EXPECT_THAT(run.EngineLog(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scene, SceneShutdown, testing::Values(D3D_OK, D3DERR_INVALIDCALL),
                         [](const testing::TestParamInfo<HRESULT>& info) {
                             return info.param == D3D_OK ? "DeleteSucceeds" : "DeleteFails";
                         });
