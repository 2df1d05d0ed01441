// The program on each adapter the Linux layer presents: the model's default, and Wine's on
// the two Xvfb screens of the end-to-end tests. On each it draws on the device that the
// real program gets there (the smoke and end-to-end tests see the same under Wine) and ends
// with nothing left; when no device can be created it logs that adapter's last candidate.
#include "linuxlayer/control/adapters.h"
#include "linuxlayer/control/d3d8_control.h"
#include "tests/support/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using ::PrintTo; // for the cases' names

struct OnAdapter {
    const char* name;
    std::string adapter;
    // The presentation parameters of the device the program draws on, as the model traces
    // them.
    std::string device;
    std::string lastCandidate;
};

class Adapter : public testing::TestWithParam<OnAdapter> {
protected:
    void SetUp() override {
        ASSERT_THAT(layer::AdapterNames(), testing::Contains(GetParam().adapter));
    }
    // In the child, before WinMain.
    std::function<void()> UseAdapter() const {
        return [adapter = GetParam().adapter] { layer::UseAdapter(adapter); };
    }
};

TEST_P(Adapter, TheProgramDrawsOnTheDeviceItGetsThereAndEndsCleanly) {
    const ProgramRun run = RunProgram({.setUp = UseAdapter(), .beforeTurn = EscapeAt(3)});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_EQ(run.winMainResult, 0);
    EXPECT_THAT(run.EngineLog(), IsEmpty());
    const std::vector<std::string> creations = run.Matching("CreateDevice(");
    ASSERT_FALSE(creations.empty());
    EXPECT_THAT(creations.back(), HasSubstr(GetParam().device));
    EXPECT_THAT(creations.back(), EndsWith("-> 0x0 device:1"));
    EXPECT_THAT(run.Matching("CreateTexture"),
                ElementsAre("CreateTexture(4, 2, 1, 0x0, A8R8G8B8, MANAGED) -> 0x0 texture:1"));
    EXPECT_EQ(run.FramesByTurn(), "FF...");
}

TEST_P(Adapter, NoDeviceCreatedLogsTheLastCandidate) {
    const ProgramRun run = RunProgram({.setUp = [this] {
        UseAdapter()();
        layer::SetEveryResult(layer::D3dCall::CreateDevice, D3DERR_OUTOFVIDEOMEMORY);
    }});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_EQ(run.winMainResult, -3);
    EXPECT_THAT(run.EngineLog(), ElementsAre("qD3DManager::Init: CreateDevice failed for " +
                                                 GetParam().lastCandidate +
                                                 ", software vertex processing: 0x8876017C "
                                                 "D3DERR_OUTOFVIDEOMEMORY\n",
                                             "Game_Init: Manager.Init failed\n"));
}

const std::string FullScreen800x600 =
    "{800x600 R5G6B5, 1 back buffer, DISCARD, hwnd:1, full screen at 0 Hz, interval "
    "0x80000000, depth D16, flags 0x0}";

INSTANTIATE_TEST_SUITE_P(
    Program, Adapter,
    testing::Values(
        OnAdapter{"Default", "default", FullScreen800x600,
                  "windowed 1024x768 X8R8G8B8, depth D15S1"},
        // No D15S1 depth buffer: the last candidate that a check lets through has D16.
        OnAdapter{"Wine800x600x16", "wine-800x600x16", FullScreen800x600,
                  "windowed 800x600 R5G6B5, depth D16"},
        // No 800x600 mode: the windowed device over the whole screen at once.
        OnAdapter{"Wine1024x768x24", "wine-1024x768x24",
                  "{1024x768 X8R8G8B8, 1 back buffer, DISCARD, hwnd:1, windowed, interval 0x0, "
                  "depth D16, flags 0x0}",
                  "windowed 1024x768 X8R8G8B8, depth D16"}),
    [](const testing::TestParamInfo<OnAdapter>& info) { return info.param.name; });

} // namespace
