// The message loop and the window procedure: one removal per turn filtered on the window,
// a frame in every turn while active and ready, and the ways the loop ends.
#include "linuxlayer/control/adapters.h"
#include "linuxlayer/control/cursor_control.h"
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

namespace {

// Logs whether the thread's WM_QUIT is still waiting.
void LogQuit() {
    int code = 0;
    // The condition is evaluated before either branch, so code already holds the quit code when it
    // is turned into text.
    layer::Log(layer::QuitPending(&code) ? "WM_QUIT pending, code " + std::to_string(code)
                                         : "no WM_QUIT pending");
}

} // namespace

// The key's character, which TranslateMessage posts before the procedure posts WM_CLOSE,
// takes the turn between.
TEST(MessageLoop, EscapeClosesTheWindowAfterItsCharacterAndEndsWithZero) {
    const ProgramRun run = RunProgram({.beforeTurn = EscapeAt(3), .afterWinMain = LogQuit});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_EQ(run.FramesByTurn(), "FF...");
    EXPECT_THAT(run.Turn(3), ElementsAre(Peek + " -> 1(hwnd:1, WM_KEYDOWN, 0x1b, 0x1)",
                                         "TranslateMessage(hwnd:1, WM_KEYDOWN, 0x1b, 0x1)",
                                         "DispatchMessageA(hwnd:1, WM_KEYDOWN, 0x1b, 0x1)",
                                         "PostMessageA(hwnd:1, WM_CLOSE, 0x0, 0x0) -> 1"));
    EXPECT_THAT(run.Turn(4), ElementsAre(Peek + " -> 1(hwnd:1, WM_CHAR, 0x1b, 0x1)",
                                         "TranslateMessage(hwnd:1, WM_CHAR, 0x1b, 0x1)",
                                         "DispatchMessageA(hwnd:1, WM_CHAR, 0x1b, 0x1)",
                                         "DefWindowProcA(hwnd:1, WM_CHAR, 0x1b, 0x1)"));
    // The loop ends on bRunning alone, before it peeks again: the thread's WM_QUIT stays.
    EXPECT_THAT(run.Turn(5),
                ElementsAreArray(
                    Joined({Peek + " -> 1(hwnd:1, WM_CLOSE, 0x0, 0x0)",
                            "TranslateMessage(hwnd:1, WM_CLOSE, 0x0, 0x0)",
                            "DispatchMessageA(hwnd:1, WM_CLOSE, 0x0, 0x0)",
                            "DefWindowProcA(hwnd:1, WM_CLOSE, 0x0, 0x0)",
                            // The application goes inactive with its only window, and
                            // the full-screen device is lost with it.
                            "device:1 lost: its application was deactivated",
                            "SentMessage(hwnd:1, WM_ACTIVATEAPP, 0x0, 0x0)",
                            "SentMessage(hwnd:1, WM_DESTROY, 0x0, 0x0)", "PostQuitMessage(0)",
                            "SentMessage(hwnd:1, WM_NCDESTROY, 0x0, 0x0)",
                            "DefWindowProcA(hwnd:1, WM_NCDESTROY, 0x0, 0x0)",
                            "DeleteVertexShader(0x101) -> 0x0", "SetTexture(0, null) -> 0x0",
                            "Release(texture:1) -> 0"},
                           EngineShutdown)));
    EXPECT_THAT(run.From("WinMain() -> "),
                ElementsAre("WinMain() -> 0", "WM_QUIT pending, code 0",
                            "qD3DTextureManager::~qD3DTextureManager()",
                            "qD3DManager::~qD3DManager()", NothingLeftAtExit));
    EXPECT_THAT(run.Matching("PeekMessageA"), Each(StartsWith(Peek)));
    EXPECT_THAT(run.EngineLog(), IsEmpty()); // a normal run logs nothing
}

TEST(MessageLoop, EscapeHeldDownPostsOneCloseForEachKeyDownAndTheFirstCloseEndsTheLoop) {
    const ProgramRun run = RunProgram({.beforeTurn = [](int turn) {
        if (turn == 3) {
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, true);
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, true);
        }
    }});
    ASSERT_TRUE(EndedCleanly(run));

    // One message per turn: the key-downs in turns 3 to 5, the first one's character in
    // turn 6, the first WM_CLOSE in turn 7.
    EXPECT_EQ(run.FramesByTurn(), "FF.....");
    EXPECT_THAT(run.Matching("DispatchMessageA"),
                ElementsAre("DispatchMessageA(hwnd:1, WM_KEYDOWN, 0x1b, 0x1)",
                            "DispatchMessageA(hwnd:1, WM_KEYDOWN, 0x1b, 0x40000001)",
                            "DispatchMessageA(hwnd:1, WM_KEYDOWN, 0x1b, 0x40000001)",
                            "DispatchMessageA(hwnd:1, WM_CHAR, 0x1b, 0x1)",
                            "DispatchMessageA(hwnd:1, WM_CLOSE, 0x0, 0x0)"));
    EXPECT_THAT(run.Matching("PostMessageA(hwnd:1, WM_CLOSE"), SizeIs(3));
    EXPECT_THAT(run.Matching(EngineShutdown.front()), SizeIs(1));
    EXPECT_EQ(run.winMainResult, 0);
}

TEST(MessageLoop, OtherKeysAndSystemKeysGoToTheDefaultProcedure) {
    const ProgramRun run = RunProgram({.beforeTurn = [](int turn) {
        if (turn == 2) {
            layer::PressKey(WM_KEYDOWN, 'A', false);
        }
        if (turn == 3) {
            layer::PressKey(WM_SYSKEYDOWN, VK_ESCAPE, false);
        }
        if (turn == 4) {
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
        }
    }});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_THAT(run.Matching("DefWindowProcA(hwnd:1, WM_"),
                ElementsAre("DefWindowProcA(hwnd:1, WM_PAINT, 0x0, 0x0)",
                            "DefWindowProcA(hwnd:1, WM_KEYDOWN, 0x41, 0x1)",
                            "DefWindowProcA(hwnd:1, WM_CHAR, 0x61, 0x1)",
                            "DefWindowProcA(hwnd:1, WM_SYSKEYDOWN, 0x1b, 0x20000001)",
                            "DefWindowProcA(hwnd:1, WM_SYSCHAR, 0x1b, 0x20000001)",
                            "DefWindowProcA(hwnd:1, WM_CHAR, 0x1b, 0x1)",
                            "DefWindowProcA(hwnd:1, WM_CLOSE, 0x0, 0x0)",
                            "DefWindowProcA(hwnd:1, WM_NCDESTROY, 0x0, 0x0)"));
    // Each key's character takes a turn of its own.
    EXPECT_EQ(run.FramesByTurn(), "FFFF....");
    EXPECT_THAT(run.Matching("PostMessageA"), SizeIs(1));
}

TEST(MessageLoop, ACloseFromElsewhereEndsTheProgramWithItsWParam) {
    const ProgramRun run = RunProgram({.beforeTurn = [](int turn) {
        if (turn == 2) {
            PostMessageA(layer::FirstWindow(), WM_CLOSE, 7, 0);
        }
    }});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_EQ(run.FramesByTurn(), "F.");
    EXPECT_THAT(run.Matching(EngineShutdown.front()), SizeIs(1));
    EXPECT_EQ(run.winMainResult, 7);
    EXPECT_EQ(run.exitStatus, 7);
}

// As a close from another program arrives while the device is being created: posted, it
// waits for the loop's first turn.
TEST(MessageLoop, ACloseFromElsewhereDuringStartUpEndsTheFirstTurnWithoutAFrame) {
    const ProgramRun run = RunProgram({.setUp = [] {
        layer::OnCall(layer::D3dCall::CreateDevice,
                      [] { PostMessageA(layer::FirstWindow(), WM_CLOSE, 0, 0); });
    }});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_EQ(run.FramesByTurn(), ".");
    EXPECT_THAT(run.Matching("DispatchMessageA"),
                ElementsAre("DispatchMessageA(hwnd:1, WM_CLOSE, 0x0, 0x0)"));
    EXPECT_THAT(run.Matching(EngineShutdown.front()), SizeIs(1));
    EXPECT_THAT(run.EngineLog(), IsEmpty());
    EXPECT_EQ(run.winMainResult, 0);
}

TEST(MessageLoop, AWindowDestroyedBeforeTheLoopSkipsItAndEndsWithZero) {
    const ProgramRun run = RunProgram({.setUp = [] {
        layer::OnCall(layer::D3dCall::CreateDevice,
                      [] { layer::SendNow(layer::FirstWindow(), WM_CLOSE, 0, 0); });
    }});
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_THAT(run.Matching("turn "), IsEmpty());
    EXPECT_THAT(run.Matching("Clear"), IsEmpty());
    EXPECT_THAT(run.Matching(EngineShutdown.front()), SizeIs(1));
    EXPECT_EQ(run.winMainResult, 0);
}

// Another application takes the focus in turn 3 and gives it back in turn 6, on each
// kind of device the program gets under Wine. Either way no frame is drawn while the
// program is inactive, and the messages still arrive. Full screen, the device is lost
// meanwhile: the first frame once back finds Present failing, logs it and closes the
// window, and the program ends with 0 without a Reset, as the real one does under a
// window manager. Windowed, the device goes on and so do the frames, and the window is no
// longer topmost, so that the window that took the focus is in front of it meanwhile.
struct FocusChange {
    const char* name;
    std::string adapter;
    std::string frames;
    std::vector<std::string> engineLog;
    bool topmostWhileAway;
};

class FocusAwayAndBack : public testing::TestWithParam<FocusChange> {};

TEST_P(FocusAwayAndBack, PausesTheFramesAndEndsAsTheDeviceAllows) {
    const FocusChange& change = GetParam();
    const ProgramRun run = RunProgram({
        .setUp = [&change] { layer::UseAdapter(change.adapter); },
        .beforeTurn =
            [](int turn) {
                if (turn == 3) {
                    layer::SetApplicationActive(false);
                }
                if (turn == 4) {
                    layer::MoveMouse();
                    const LONG exStyle = GetWindowLongA(layer::FirstWindow(), GWL_EXSTYLE);
                    layer::Log((exStyle & WS_EX_TOPMOST) != 0 ? "topmost" : "not topmost");
                }
                if (turn == 6) {
                    layer::SetApplicationActive(true);
                }
                if (turn == 8) {
                    layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
                }
            },
    });
    ASSERT_TRUE(EndedCleanly(run));

    EXPECT_EQ(run.FramesByTurn(), change.frames);
    EXPECT_THAT(run.Turn(3), Contains("SentMessage(hwnd:1, WM_ACTIVATEAPP, 0x0, 0x0)"));
    EXPECT_THAT(run.Turn(3), Not(Contains(StartsWith("Clear("))));
    EXPECT_THAT(run.Turn(4), Contains("DispatchMessageA(hwnd:1, WM_MOUSEMOVE, 0x0, 0x0)"));
    EXPECT_THAT(run.Turn(4), Contains(change.topmostWhileAway ? "topmost" : "not topmost"));
    EXPECT_THAT(run.Turn(6), Contains("SentMessage(hwnd:1, WM_ACTIVATEAPP, 0x1, 0x0)"));
    EXPECT_THAT(run.Matching("Reset("), IsEmpty());
    EXPECT_THAT(run.EngineLog(), ElementsAreArray(change.engineLog));
    EXPECT_EQ(run.winMainResult, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Loop, FocusAwayAndBack,
    testing::Values(FocusChange{"FullScreen",
                                "wine-800x600x16",
                                "FF...F.",
                                {"Game_Main: present failed: 0x88760868 D3DERR_DEVICELOST\n"},
                                true},
                    FocusChange{"Windowed", "wine-1024x768x24", "FF...FF...", {}, false}),
    [](const testing::TestParamInfo<FocusChange>& info) { return info.param.name; });

struct Activation {
    const char* name;
    const char* adapter;
    // The program starts while another application is active, which keeps the activation
    // from the program's new window (or takes it back before the device is made).
    bool behindAnother;
    std::string frames;
};

class ActivationAtStart : public testing::TestWithParam<Activation> {};

// The application is activated by its window's creation or, started behind another
// application, by the full-screen CreateDevice, as under Wine: either way the first turn
// draws. Behind another application the windowed fallback, whose CreateDevice activates
// nothing, waits for the user to activate it (here in the third turn).
TEST_P(ActivationAtStart, DecidesTheFirstFrame) {
    const Activation& activation = GetParam();
    const ProgramRun run = RunProgram({
        .setUp =
            [&activation] {
                layer::UseAdapter(activation.adapter);
                layer::Win32().activateOnCreation = !activation.behindAnother;
            },
        .beforeTurn =
            [](int turn) {
                if (turn == 3) {
                    layer::SetApplicationActive(true);
                }
                if (turn == 4) {
                    PostMessageA(layer::FirstWindow(), WM_CLOSE, 0, 0);
                }
            },
    });
    ASSERT_TRUE(EndedCleanly(run));
    EXPECT_EQ(run.FramesByTurn(), activation.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Loop, ActivationAtStart,
    testing::Values(Activation{"FullScreenCreatedInFront", "wine-800x600x16", false, "FFF."},
                    Activation{"FullScreenStartedBehind", "wine-800x600x16", true, "FFF."},
                    Activation{"WindowedCreatedInFront", "wine-1024x768x24", false, "FFF."},
                    Activation{"WindowedStartedBehind", "wine-1024x768x24", true, "..F."}),
    [](const testing::TestParamInfo<Activation>& info) { return info.param.name; });

TEST(MessageLoop, EverySetCursorHidesTheCursorOnceMore) {
    const ProgramRun run = RunProgram({
        .beforeTurn =
            [](int turn) {
                if (turn == 2 || turn == 3) {
                    layer::MoveMouse();
                }
                if (turn == 4) {
                    layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
                }
            },
        .afterWinMain =
            [] { layer::Log("display count " + std::to_string(layer::CursorDisplayCount())); },
    });
    ASSERT_TRUE(EndedCleanly(run));

    const std::vector<std::string> turn2 = run.Turn(2);
    ASSERT_GE(turn2.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(turn2.begin(), turn2.begin() + 4),
                ElementsAre("SentMessage(hwnd:1, WM_SETCURSOR, 0x10010, 0x2000001)",
                            "SetCursor(null)", "ShowCursor(0) -> -1",
                            "DefWindowProcA(hwnd:1, WM_SETCURSOR, 0x10010, 0x2000001)"));
    EXPECT_THAT(run.Matching("ShowCursor"),
                ElementsAre("ShowCursor(0) -> -1", "ShowCursor(0) -> -2"));
    EXPECT_THAT(run.events, Contains("display count -2"));
    EXPECT_EQ(run.FramesByTurn(), "FFF...");
}
