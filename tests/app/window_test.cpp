// The window class and the window: every field and argument as the program passes them,
// in the order WinMain makes its calls, and the device the engine creates on that window.
#include "app/game.h"
#include "app/shell_state.h"
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/scenario.h"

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
        .beforeTurn = EscapeAt(1),
    });
    ASSERT_TRUE(EndedCleanly(run));

    std::vector<std::string> startup;
    for (const std::string& line : run.events) {
        if (line.rfind("GetSystemDirectoryA(", 0) == 0) {
            break;
        }
        startup.push_back(line);
    }
    const std::string wndProc = layer::Pointer(reinterpret_cast<const void*>(&WndProc));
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
            "DefWindowProcA(hwnd:1, WM_PAINT, 0x0, 0x0)"));
    // Game_Init's request: an 800x600 full-screen mode in 16-bit colour with a 16-bit
    // depth buffer, presented at once, for vs.1.1 in hardware.
    EXPECT_THAT(
        run.Matching("CreateDevice"),
        ElementsAre("CreateDevice(0, HAL, hwnd:1, 0x40, {800x600 R5G6B5, 1 back buffer, "
                    "DISCARD, hwnd:1, full screen at 0 Hz, interval 0x80000000, depth "
                    "D16, flags 0x0}) -> 0x0 device:1"));
}

struct Adapter {
    const char* name;
    std::function<void()> setUp;
    std::string device;
};

class DeviceOnTheWindow : public testing::TestWithParam<Adapter> {};

TEST_P(DeviceOnTheWindow, IsTheEnginesBestThatAcceptDeviceTakes) {
    const ProgramRun run = RunProgram({.setUp = GetParam().setUp, .beforeTurn = EscapeAt(1)});
    ASSERT_TRUE(EndedCleanly(run));
    EXPECT_THAT(run.Matching("CreateDevice"), ElementsAre(GetParam().device));
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, DeviceOnTheWindow,
    testing::Values(
        // vs.1.0 only: AcceptDevice refuses hardware and mixed vertex processing.
        Adapter{"WithoutVertexShaders11",
                [] { layer::D3d().caps.VertexShaderVersion = D3DVS_VERSION(1, 0); },
                "CreateDevice(0, HAL, hwnd:1, 0x20, {800x600 R5G6B5, 1 back buffer, DISCARD, "
                "hwnd:1, full screen at 0 Hz, interval 0x80000000, depth D16, flags 0x0}) -> "
                "0x0 device:1"},
        // A 5:4 screen with no 800x600 mode: windowed on the whole window.
        Adapter{"WithoutTheMode",
                [] {
                    layer::Win32().screenWidth = 1280;
                    layer::Win32().screenHeight = 1024;
                    layer::D3d().desktop = {1280, 1024, 60, D3DFMT_X8R8G8B8};
                    layer::D3d().modes = {layer::D3d().desktop};
                },
                "CreateDevice(0, HAL, hwnd:1, 0x40, {1280x1024 X8R8G8B8, 1 back buffer, "
                "DISCARD, hwnd:1, windowed, interval 0x0, depth D16, flags 0x0}) -> 0x0 "
                "device:1"}),
    [](const testing::TestParamInfo<Adapter>& info) { return info.param.name; });
