// The window that the device is made for: a full-screen device keeps the program's topmost
// window; a windowed one takes it out of the topmost windows, where it stays and at its
// size and styles otherwise, so that another window that takes the focus comes in front.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/window_placement_control.h"
#include "tests/quarn/engine_test.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

using ::PrintTo; // for the cases' names

std::vector<std::string> Placements() {
    std::vector<std::string> placements;
    for (const std::string& line : layer::Events()) {
        if (line.starts_with("SetWindowPos(")) {
            placements.push_back(line);
        }
    }
    return placements;
}

std::vector<LONG> Area(HWND hWnd) {
    RECT area{};
    GetWindowRect(hWnd, &area);
    return {area.left, area.top, area.right, area.bottom};
}

struct DeviceKind {
    const char* name;
    bool askedWindowed;
    // The adapter cannot put the display in the program's mode: the engine falls back.
    bool modeUnreachable;
    bool windowed;
    // A full-screen device gives the window the mode's size.
    std::vector<LONG> area;
};

class DeviceWindow : public EngineTest, public testing::WithParamInterface<DeviceKind> {};

TEST_P(DeviceWindow, IsTopmostOnlyForAFullScreenDevice) {
    const DeviceKind& kind = GetParam();
    if (kind.modeUnreachable) {
        layer::D3d().unreachableModeFormats = {D3DFMT_R5G6B5};
    }
    const size_t before = Placements().size();
    ASSERT_TRUE(
        manager.Init(window, nullptr, 800, 600, 16, 16, 0, kind.askedWindowed, false, nullptr));
    ASSERT_FALSE(layer::DeviceCreations().empty());
    ASSERT_EQ(bool(layer::DeviceCreations().back().parameters.Windowed), kind.windowed);

    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    EXPECT_EQ((exStyle & WS_EX_TOPMOST) != 0, !kind.windowed);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
              DWORD(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS));
    EXPECT_EQ(Area(window), kind.area);
    EXPECT_THAT(Placements(), SizeIs(before + (kind.windowed ? 1 : 0)));
    EXPECT_THAT(LogLines(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Init, DeviceWindow,
    testing::Values(DeviceKind{"FullScreen", false, false, false, {0, 0, 800, 600}},
                    DeviceKind{"WindowedFallback", false, true, true, {0, 0, 1024, 768}},
                    DeviceKind{"WindowedAskedFor", true, false, true, {0, 0, 1024, 768}}),
    [](const testing::TestParamInfo<DeviceKind>& info) { return info.param.name; });

// A window left topmost is no reason to go without the device: the line says why the
// window stays in front, and the demo runs.
TEST_F(EngineTest, AWindowedDeviceWhoseWindowStaysTopmostIsKeptWithALogLine) {
    struct Refusal {
        Refusal() { layer::RefuseWindowPlacement(5); }
        ~Refusal() { layer::RefuseWindowPlacement(0); }
    } refusal;
    layer::D3d().unreachableModeFormats = {D3DFMT_R5G6B5};
    ASSERT_TRUE(InitDevice(window));

    EXPECT_NE(pDev, nullptr);
    EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_THAT(LogLines(), ElementsAre("qD3DManager::Init: SetWindowPos could not take the "
                                        "windowed device's window out of the topmost ones: "
                                        "0x00000005\n"));
}

} // namespace
