// Frames: the device calls of one frame in their order, what a failing call logs and cuts
// short, the frame without its texture, and the scene's tear-down.
#include "linuxlayer/event_log.h"
#include "linuxlayer/quarn_standin.h"
#include "linuxlayer/recording_device.h"
#include "linuxlayer/win32_model.h"
#include "scene/shader_data.h"
#include "scene/shader_scene.h"
#include "tests/program/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using layer::DeviceMethod;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

// One undisturbed frame by call name only, without the PeekMessageA that opens its turn.
// SetVertexShaderConstant stands twice: the matrix goes into registers 4 to 7, then a single
// constant into register 8.
const std::vector<std::string> WholeFrame = {"Clear",
                                             "BeginScene",
                                             "timeGetTime",
                                             "SetVertexShaderConstant",
                                             "SetVertexShaderConstant",
                                             "qD3DTextureManager::BindTexture",
                                             "SetVertexShader",
                                             "DrawPrimitiveUP",
                                             "EndScene",
                                             "Present"};

} // namespace

TEST(Frame, ClearsBeginsDrawsTheSquareEndsAndPresents) {
    // The clock is set before the program starts, so the timeGetTime line can be matched in full.
    // Escape at turn 3 leaves two whole frames to look at.
    const ProgramRun run = RunProgram({
        .setUp = [] { layer::SetClock(5000); },
        .beforeTurn = EscapeAt(3),
    });

    // The matrix call is matched by start register, count and result; its floats, which follow the
    // clock, are left open. The vertex address can differ between runs, so it is formatted from
    // QuadVertices itself.
    EXPECT_THAT(
        run.Turn(1),
        ElementsAre(Peek + " -> 0", "Clear(0, null, 0x3, 0xff000032, 1, 0) -> 0x0",
                    "BeginScene() -> 0x0", "timeGetTime() -> 5000",
                    AllOf(StartsWith("SetVertexShaderConstant(4, {"), EndsWith("}, 4) -> 0x0")),
                    "SetVertexShaderConstant(8, {0, 1, 0, 0}, 1) -> 0x0",
                    "qD3DTextureManager::BindTexture(1, 0) -> true",
                    "SetVertexShader(0x101) -> 0x0",
                    "DrawPrimitiveUP(6, 2, " + layer::Pointer(QuadVertices) + ", 24) -> 0x0",
                    "EndScene() -> 0x0", "Present(null, null, null, null) -> 0x0"));
    EXPECT_THAT(CallNames(run.Turn(2)), ElementsAreArray(Joined({"PeekMessageA"}, WholeFrame)));
    // F marks a turn that starts a frame, a dot one that does not: turns 1 and 2 draw, the Escape
    // turn and the one after it do not.
    EXPECT_EQ(run.FramesByTurn(), "FF..");
}

struct FailingCall {
    const char* name;
    DeviceMethod method;
    // Calls are counted from 1 over the whole run. A method called once a frame needs 2 here;
    // SetVertexShaderConstant, called twice a frame, takes 3 for the matrix and 4 for the constant
    // in register 8.
    int nthCall; // the call that falls in the second frame
    // The calls of the second frame after its PeekMessageA.
    std::vector<std::string> frame;
    std::vector<std::string> logLines;
    // A failure that is tested ends the run; an ignored one goes unnoticed.
    std::string framesByTurn;
};

class FailingDeviceCall : public testing::TestWithParam<FailingCall> {};

// Failing in the second frame shows that a run already under way is cut short. Escape at turn 4
// ends the runs whose failure is ignored; a tested failure ends the run before that turn comes.
TEST_P(FailingDeviceCall, IsLoggedAndEndsTheRunOnlyWhenTested) {
    const FailingCall& failing = GetParam();
    const ProgramRun run = RunProgram({
        .setUp =
            [&failing] {
                // D3DERR_DEVICELOST is 0x88760868, the code at the end of the expected EM.Error
                // lines.
                layer::Device().SetResult(failing.method, failing.nthCall, D3DERR_DEVICELOST);
            },
        .beforeTurn = EscapeAt(4),
    });

    EXPECT_THAT(CallNames(run.Turn(2)),
                ElementsAreArray(Joined({"PeekMessageA"}, failing.frame)));
    EXPECT_THAT(run.Matching("EM."), ElementsAreArray(failing.logLines));
    // A tested failure posts its message in turn 2 and one frameless turn follows, giving "FF.";
    // an ignored one lets turn 3 draw and Escape end the run, giving "FFF..". A frame cut short
    // still counts as F, even one that stops after Clear.
    EXPECT_EQ(run.FramesByTurn(), failing.framesByTurn);
    // Both ways out pass through the same tear-down exactly once, and WinMain returns 0 even after
    // a failed device call.
    EXPECT_THAT(run.Matching("qD3DManager::Shutdown"), testing::SizeIs(1));
    EXPECT_EQ(run.winMainResult, 0);
}

const std::vector<std::string> Closing = {"PostMessageA"};
const std::string VsMainFailed = R"(EM.Write("Game_Main: VS_Main() failed\n"))";
// Both SetVertexShaderConstant cases log this same line; what tells them apart is the number of
// such calls before EM.Error in the frame.
const std::string SetVscFailed = R"(EM.Error("VS_Main: dev->SetVSC failed\n", 0x88760868))";

// Failures of Clear and Present are logged by Game_Main in one EM.Error. A tested failure inside
// VS_Main gives two lines, its own EM.Error with the code and then Game_Main's EM.Write, and skips
// EndScene and Present. The last three cases expect the whole frame and an empty log.
INSTANTIATE_TEST_SUITE_P(
    Frame, FailingDeviceCall,
    testing::Values(
        FailingCall{"Clear",
                    DeviceMethod::Clear,
                    2,
                    {"Clear", "EM.Error", "PostMessageA"},
                    {R"(EM.Error("Game_Main: clear failed\n", 0x88760868))"},
                    "FF."},
        FailingCall{"MatrixConstants",
                    DeviceMethod::SetVertexShaderConstant,
                    3,
                    {"Clear", "BeginScene", "timeGetTime", "SetVertexShaderConstant",
                     "EM.Error", "EM.Write", "PostMessageA"},
                    {SetVscFailed, VsMainFailed},
                    "FF."},
        FailingCall{"SpareConstant",
                    DeviceMethod::SetVertexShaderConstant,
                    4,
                    {"Clear", "BeginScene", "timeGetTime", "SetVertexShaderConstant",
                     "SetVertexShaderConstant", "EM.Error", "EM.Write", "PostMessageA"},
                    {SetVscFailed, VsMainFailed},
                    "FF."},
        FailingCall{"SetVertexShader",
                    DeviceMethod::SetVertexShader,
                    2,
                    {"Clear", "BeginScene", "timeGetTime", "SetVertexShaderConstant",
                     "SetVertexShaderConstant", "qD3DTextureManager::BindTexture",
                     "SetVertexShader", "EM.Error", "EM.Write", "PostMessageA"},
                    {R"(EM.Error("VS_Main: setvs failed\n", 0x88760868))", VsMainFailed},
                    "FF."},
        FailingCall{"Present",
                    DeviceMethod::Present,
                    2,
                    Joined(WholeFrame, {"EM.Error", "PostMessageA"}),
                    {R"(EM.Error("Game_Main: present failed\n", 0x88760868))"},
                    "FF."},
        FailingCall{"BeginScene", DeviceMethod::BeginScene, 2, WholeFrame, {}, "FFF.."},
        FailingCall{
            "DrawPrimitiveUP", DeviceMethod::DrawPrimitiveUP, 2, WholeFrame, {}, "FFF.."},
        FailingCall{"EndScene", DeviceMethod::EndScene, 2, WholeFrame, {}, "FFF.."}),
    [](const testing::TestParamInfo<FailingCall>& info) { return info.param.name; });

TEST(Frame, IgnoresAFailingCullModeChange) {
    const ProgramRun run = RunProgram({
        .setUp =
            [] {
                // Just the first SetRenderState call of the run is made to fail; its result is
                // neither logged nor allowed to stop the frames.
                layer::Device().SetResult(DeviceMethod::SetRenderState, 1, D3DERR_INVALIDCALL);
            },
        .beforeTurn = EscapeAt(3),
    });
    EXPECT_THAT(run.Matching("EM."), IsEmpty());
    EXPECT_EQ(run.FramesByTurn(), "FF..");
}

TEST(Frame, WithoutItsTextureTheSquareIsStillDrawnEveryFrame) {
    const ProgramRun run = RunProgram({
        .setUp = [] { layer::Engine().textureHandle = qD3DTextureManager::InvalidHandle; },
        .beforeTurn = EscapeAt(4),
    });

    // One load line for three frames: the failed load is not tried again, and each frame's bind
    // gets the invalid handle, 65535, and fails without stopping the draw.
    EXPECT_THAT(run.Matching("qD3DTextureManager::LoadFromFile"),
                ElementsAre(R"(qD3DTextureManager::LoadFromFile("texture.bmp") -> 65535)"));
    EXPECT_THAT(run.Matching("qD3DTextureManager::BindTexture"),
                ElementsAre("qD3DTextureManager::BindTexture(65535, 0) -> false",
                            "qD3DTextureManager::BindTexture(65535, 0) -> false",
                            "qD3DTextureManager::BindTexture(65535, 0) -> false"));
    EXPECT_THAT(run.Matching("DrawPrimitiveUP"), testing::SizeIs(3));
    EXPECT_THAT(run.Matching("EM."), IsEmpty());
    EXPECT_EQ(run.winMainResult, 0);
}

class SceneShutdown : public testing::TestWithParam<HRESULT> {};

// VS_Shutdown called once more after WinMain finds no shader: the handle went back to the
// sentinel, whatever DeleteVertexShader returned. The device is gone by then, so a call
// through pDev would end the child with a signal.
TEST_P(SceneShutdown, DeletesTheShaderOnlyWhenThereIsOneAndAlwaysReleasesTheTextures) {
    const HRESULT deleteResult = GetParam();
    const ProgramRun run = RunProgram({
        .setUp =
            [deleteResult] {
                layer::Device().SetResult(DeviceMethod::DeleteVertexShader, 1, deleteResult);
            },
        .beforeTurn = EscapeAt(2),
        .afterWinMain = [] { VS_Shutdown(); },
    });

    // The list is exact from the first delete to the end of the log: the second VS_Shutdown adds
    // an unbind and a release but no second delete. HRESULT is signed, so the cast gives the
    // unsigned value to format as hex.
    EXPECT_THAT(run.From("DeleteVertexShader"),
                ElementsAre("DeleteVertexShader(0x101) -> " +
                                layer::Hex(static_cast<uint32_t>(deleteResult)),
                            "qD3DTextureManager::UnbindTexture(0)",
                            "qD3DTextureManager::ReleaseTextureHandles()",
                            "qD3DManager::Shutdown() -> true", "WinMain() -> 0",
                            "qD3DTextureManager::UnbindTexture(0)",
                            "qD3DTextureManager::ReleaseTextureHandles()",
                            "qD3DTextureManager::~qD3DTextureManager()",
                            "qD3DManager::~qD3DManager()", NothingLeftAtExit));
    // A failed delete is not logged either; both parameters expect the same empty result.
    EXPECT_THAT(run.Matching("EM."), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scene, SceneShutdown, testing::Values(D3D_OK, D3DERR_INVALIDCALL),
                         [](const testing::TestParamInfo<HRESULT>& info) {
                             return info.param == D3D_OK ? "DeleteSucceeds" : "DeleteFails";
                         });
