// The window class and the window: every field and argument as the program passes them,
// in the order WinMain makes its calls, up to the device's creation on that window.
#include "app/game.h"
#include "app/shell_state.h"
#include "linuxlayer/event_log.h"
#include "linuxlayer/win32_model.h"
#include "tests/program/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

TEST(Window, FullScreenTopmostPopupOfItsOwnClassCarriesTheDevice) {
    const ProgramRun run = RunProgram({
        .setUp =
            [] {
                layer::Win32().screenWidth = 1280;
                layer::Win32().screenHeight = 1024;
            },
        .beforeTurn = [](int) { layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false); },
    });

    std::vector<std::string> startup;
    for (const std::string& line : run.events) {
        startup.push_back(line);
        if (line.rfind("qD3DManager::Init(", 0) == 0)
            break;
    }
    const std::string wndProc = layer::Pointer(reinterpret_cast<const void*>(&WndProc));
    const std::string acceptDevice =
        layer::Pointer(reinterpret_cast<const void*>(&AcceptDevice));
    EXPECT_THAT(
        startup,
        ElementsAre(
            "LoadIconA(null, #32512)", "GetStockObject(4)", "LoadIconA(null, #32512)",
            "RegisterClassExA(cbSize=80, style=0x3, lpfnWndProc=" + wndProc +
                ", cbClsExtra=0, cbWndExtra=0, hInstance=hinstance, hIcon=icon:application, "
                "hCursor=null, hbrBackground=brush:black, lpszMenuName=null, "
                "lpszClassName=\"LumwickClass\", hIconSm=icon:application)",
            "GetSystemMetrics(0)", "GetSystemMetrics(1)",
            "CreateWindowExA(0x8, \"LumwickClass\", \"Lumwick Prog\", 0x90000000, 0, 0, 1280, "
            "1024, null, null, hinstance, null)",
            // Sent during creation: the new window makes the process the active application.
            "SentMessage(hwnd:1, WM_ACTIVATEAPP, 0x1, 0x0)", "UpdateWindow(hwnd:1)",
            "SentMessage(hwnd:1, WM_PAINT, 0x0, 0x0)",
            "DefWindowProcA(hwnd:1, WM_PAINT, 0x0, 0x0)",
            "qD3DManager::Init(hwnd:1, hinstance, 800, 600, 16, 16, 0, false, false, " +
                acceptDevice + ") -> true"));
}
