// Every key of a keyboard pressed on the running demo, alone and with Alt held, as the
// keyboard's messages reach it: none but Escape and Alt+F4 ends it, and the ones that
// open the system menu (Alt, F10, Alt with a character) open nothing on its popup.
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/scenario.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using testing::SizeIs;

namespace {

constexpr WPARAM Alt = VK_MENU;

// The key pressed and released; a lock is pressed twice, so that it is off again.
void Strike(WPARAM key) {
    const bool lock = key == 0x14 || key == 0x90 || key == 0x91;
    for (int press = 0; press < (lock ? 2 : 1); ++press) {
        layer::StrokeKey(key, false);
        layer::StrokeKey(key, true);
    }
}

void StrikeWithAlt(WPARAM key) {
    layer::StrokeKey(Alt, false);
    Strike(key);
    layer::StrokeKey(Alt, true);
}

struct KeyboardRun {
    const char* name;
    std::function<void(WPARAM)> press;
    // The one key left out, which would end the demo.
    WPARAM ending;
};

class EveryKey : public testing::TestWithParam<KeyboardRun> {};

} // namespace

// Every key at turn 2, then Escape once the loop has taken all their messages: a frame in
// every turn until Escape's, one WM_CLOSE, posted by Escape, and the exit code 0.
TEST_P(EveryKey, LeavesTheDemoRunningUntilEscape) {
    const ProgramRun run = RunProgram({.beforeTurn = [](int turn) {
        static bool escaped = false;
        if (turn == 2) {
            for (const WPARAM key : layer::KeyboardKeys()) {
                if (key != GetParam().ending && key != Alt) {
                    GetParam().press(key);
                }
            }
            ASSERT_THAT(layer::QueuedMessages(), SizeIs(testing::Gt(200u)));
        } else if (turn > 2 && !escaped && layer::QueuedMessages().empty()) {
            layer::Log("every key taken");
            escaped = true;
            Strike(VK_ESCAPE);
        }
    }});
    ASSERT_TRUE(EndedCleanly(run));

    const std::string frames = run.FramesByTurn();
    const auto taken = std::find(run.events.begin(), run.events.end(), "every key taken");
    ASSERT_NE(taken, run.events.end());
    const size_t escapeTurn = static_cast<size_t>(
        std::count_if(run.events.begin(), taken,
                      [](const std::string& line) { return line.rfind("turn ", 0) == 0; }));
    EXPECT_GT(escapeTurn, 200u);
    // Escape's key-down is taken in the turn it is pressed before: no frame from then.
    EXPECT_EQ(frames.find('.'), escapeTurn - 1) << frames;
    EXPECT_THAT(run.Matching("PostMessageA(hwnd:1, WM_CLOSE"), SizeIs(1));
    EXPECT_EQ(run.winMainResult, 0);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, EveryKey,
                         testing::Values(KeyboardRun{"Alone", Strike, VK_ESCAPE},
                                         KeyboardRun{"WithAlt", StrikeWithAlt, VK_F4}),
                         [](const testing::TestParamInfo<KeyboardRun>& info) {
                             return std::string(info.param.name);
                         });

// The system keys reach the default procedure, which opens the system menu for them:
// nothing, on a popup without one.
TEST(Keyboard, TheSystemMenusKeysOpenNothing) {
    const ProgramRun run = RunProgram({.beforeTurn = [](int turn) {
        if (turn == 2) {
            Strike(Alt);
            Strike(VK_F10);
            StrikeWithAlt(' ');
            StrikeWithAlt('A');
            StrikeWithAlt(0x0D);
        }
        if (turn == 40) {
            Strike(VK_ESCAPE);
        }
    }});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_THAT(run.Matching("DefWindowProcA(hwnd:1, WM_SYSCOMMAND"),
                ElementsAre("DefWindowProcA(hwnd:1, WM_SYSCOMMAND, 0xf100, 0x0)",
                            "DefWindowProcA(hwnd:1, WM_SYSCOMMAND, 0xf100, 0x0)",
                            "DefWindowProcA(hwnd:1, WM_SYSCOMMAND, 0xf100, 0x20)",
                            "DefWindowProcA(hwnd:1, WM_SYSCOMMAND, 0xf100, 0x61)",
                            "DefWindowProcA(hwnd:1, WM_SYSCOMMAND, 0xf100, 0xd)"));
    EXPECT_EQ(run.FramesByTurn().find('.'), 39u);
    EXPECT_EQ(run.winMainResult, 0);
}

namespace {

struct Ending {
    const char* name;
    std::function<void()> press;
    int exitCode;
};

class EndingKey : public testing::TestWithParam<Ending> {};

} // namespace

TEST_P(EndingKey, EndsTheDemoWithItsExitCode) {
    const ProgramRun run = RunProgram({.beforeTurn = [](int turn) {
        if (turn == 2) {
            GetParam().press();
        }
    }});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_EQ(run.FramesByTurn().back(), '.');
    EXPECT_THAT(run.Matching(EngineShutdown.front()), SizeIs(1));
    EXPECT_EQ(run.winMainResult, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, EndingKey,
    testing::Values(Ending{"Escape", [] { Strike(VK_ESCAPE); }, 0},
                    // The last message the loop removes is SC_CLOSE's WM_SYSCOMMAND.
                    Ending{"AltF4", [] { StrikeWithAlt(VK_F4); }, 61536}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });
