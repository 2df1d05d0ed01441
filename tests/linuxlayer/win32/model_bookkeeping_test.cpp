// What only the Win32 model keeps, which no runtime answers the same from one machine to
// the next: the class atoms, the cursor it was last given, its clock where a test sets it
// back or past 2^32 milliseconds, the window the keyboard's input reaches when the focus
// comes back after the active window went, and the activation going round windows that a
// procedure destroys on the way.
#include "linuxlayer/control/clock_control.h"
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/windows_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mmsystem.h>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

ATOM Register(const char* name) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = name;
    return RegisterClassExA(&windowClass);
}

HWND NewWindow(const char* className, bool visible) {
    return CreateWindowExA(0, className, "", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 640,
                           480, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

// Atoms of the string range, one per class in the order of registration, and none taken by
// a refused registration.
TEST(Win32Model, EachClassHasAnAtomOfItsOwnFromTheStringRange) {
    const ATOM first = Register("BookkeepingFirst");
    EXPECT_EQ(Register("BOOKKEEPINGFIRST"), 0);
    const ATOM second = Register("BookkeepingSecond");
    EXPECT_GE(first, 0xC000);
    EXPECT_EQ(second, first + 1);
}

TEST(Win32Model, SetCursorAnswersTheCursorItWasGivenBefore) {
    static int cursor;
    const auto given = reinterpret_cast<HCURSOR>(&cursor);
    SetCursor(nullptr);
    EXPECT_EQ(SetCursor(given), nullptr);
    EXPECT_EQ(SetCursor(given), given);
    EXPECT_EQ(SetCursor(nullptr), given);
    EXPECT_EQ(SetCursor(nullptr), nullptr);
}

// The clock answers what it was set to, backwards too, and a message posted past the wrap
// carries the wrapped time.
TEST(Win32Model, TheClockAnswersWhatItWasSetToAcrossTheWrap) {
    layer::SetClock(5000);
    EXPECT_EQ(timeGetTime(), 5000u);
    layer::SetClock(1000);
    EXPECT_EQ(timeGetTime(), 1000u);
    layer::SetClock(0xFFFFFFFFu);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFFFu);
    layer::SetClock(layer::ClockReading() + 2);
    PostMessageA(nullptr, WM_CLOSE, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.time, 1u);
}

// The focus comes back to the window that had it; when that window went meanwhile, to the
// top one of those left, which the keys then reach.
TEST(Win32Model, TheFocusComesBackToTheActiveWindowOrElseTheTopOneLeft) {
    layer::ResetModelErrors();
    Register("BookkeepingFocus");
    // Made first: the window a rule of "the first window" would wrongly pick.
    NewWindow("BookkeepingFocus", false);
    const HWND active = NewWindow("BookkeepingFocus", true);
    const HWND top = NewWindow("BookkeepingFocus", false);
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    ASSERT_EQ(layer::FocusWindow(), active);

    layer::SetApplicationActive(false);
    EXPECT_EQ(layer::FocusWindow(), nullptr);
    layer::StrokeKey('A', false);
    layer::StrokeKey('A', true);
    EXPECT_THAT(layer::QueuedMessages(), IsEmpty()) << "no keys while inactive";
    layer::SetApplicationActive(true);
    EXPECT_EQ(layer::FocusWindow(), active);

    layer::SetApplicationActive(false);
    DefWindowProcA(active, WM_CLOSE, 0, 0);
    layer::SetApplicationActive(true);
    EXPECT_EQ(layer::FocusWindow(), top);
    layer::StrokeKey('B', false);
    const std::vector<MSG> queued = layer::QueuedMessages();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].hwnd, top);
    EXPECT_EQ(queued[0].message, UINT{WM_KEYDOWN});
    layer::StrokeKey('B', true);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}

namespace {

HWND hLower = nullptr;
std::vector<std::string> received;

// The top window's procedure destroys the window below it as the activation goes.
LRESULT CALLBACK DestroyingProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATEAPP) {
        received.push_back(hWnd == hLower ? "lower" : "top");
        if (hWnd != hLower && layer::IsLiveWindow(hLower)) {
            DefWindowProcA(hLower, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

} // namespace

// The activation reaches the windows from the top down, and not one that went before its
// turn.
TEST(Win32Model, TheActivationSkipsAWindowDestroyedOnItsWay) {
    layer::ResetModelErrors();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DestroyingProcedure;
    windowClass.lpszClassName = "BookkeepingDestroying";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    hLower = NewWindow("BookkeepingDestroying", false);
    NewWindow("BookkeepingDestroying", true);
    received.clear();
    layer::SetApplicationActive(false);
    MSG msg{};
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_THAT(received, ElementsAre("top"));
    EXPECT_FALSE(layer::IsLiveWindow(hLower));
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}
