// The system's close path, which the program leaves to the default procedure: Alt+F4 and
// a close by the window manager both become WM_SYSCOMMAND SC_CLOSE, whose WM_CLOSE
// destroys the window, and the program ends with SC_CLOSE's wParam, 61536, as under Wine.
#include "linuxlayer/control/windows_control.h"
#include "tests/support/scenario.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::SizeIs;

namespace {

struct CloseCase {
    const char* name;
    std::function<void()> close;
    // The frames by turn: Alt+F4 goes through the queue once more than the window
    // manager's system command.
    const char* frames;
};

class ClosePath : public testing::TestWithParam<CloseCase> {};

} // namespace

TEST_P(ClosePath, EndsTheProgramWithScCloseAsItsExitCode) {
    const ProgramRun run = RunProgram({.beforeTurn = [](int turn) {
        if (turn == 2) {
            GetParam().close();
        }
    }});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_EQ(run.FramesByTurn(), GetParam().frames);
    // The last message the loop removed is the system command, whose wParam is the result.
    EXPECT_THAT(run.Matching("DispatchMessageA(hwnd:1, WM_SYSCOMMAND"),
                ElementsAre("DispatchMessageA(hwnd:1, WM_SYSCOMMAND, 0xf060, 0x0)"));
    // The application goes inactive with its window, before the window goes.
    EXPECT_THAT(run.Matching("SentMessage(hwnd:1, WM_"),
                ElementsAre("SentMessage(hwnd:1, WM_ACTIVATEAPP, 0x1, 0x0)",
                            "SentMessage(hwnd:1, WM_PAINT, 0x0, 0x0)",
                            "SentMessage(hwnd:1, WM_CLOSE, 0x0, 0x0)",
                            "SentMessage(hwnd:1, WM_ACTIVATEAPP, 0x0, 0x0)",
                            "SentMessage(hwnd:1, WM_DESTROY, 0x0, 0x0)",
                            "SentMessage(hwnd:1, WM_NCDESTROY, 0x0, 0x0)"));
    EXPECT_THAT(run.Matching(EngineShutdown.front()), SizeIs(1));
    EXPECT_EQ(run.winMainResult, 61536);
}

INSTANTIATE_TEST_SUITE_P(
    Closes, ClosePath,
    testing::Values(CloseCase{"AltF4", [] { layer::PressKey(WM_SYSKEYDOWN, VK_F4, false); },
                              "FF."},
                    CloseCase{"WindowManager", [] { layer::CloseFromWindowManager(); }, "F."}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });
