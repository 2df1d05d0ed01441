// The start-up and exit order of the program's static objects: the device manager, then
// the completion of the vertex declaration, then the texture manager; at exit the texture
// manager goes first, on every path out of WinMain.
#include "linuxlayer/event_log.h"
#include "linuxlayer/quarn_standin.h"
#include "linuxlayer/recording_device.h"
#include "linuxlayer/win32_model.h"
#include "scene/shader_data.h"
#include "tests/program/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

// The program's static objects are constructed once, in this test program, before main.
// Each construction logs, right after its own line, how far the declaration is complete.
void OnEngineObjectConstructed(const char*) {
    layer::Log("VertexDecl[9] = " + layer::Hex(VertexDecl[9]));
}

TEST(StartupOrder, DeviceManagerThenVertexDeclThenTextureManager) {
    ASSERT_GE(layer::Events().size(), 4u);
    EXPECT_THAT(std::vector<std::string>(layer::Events().begin(), layer::Events().begin() + 4),
                ElementsAre("qD3DManager::qD3DManager()", "VertexDecl[9] = 0x0",
                            "qD3DTextureManager::qD3DTextureManager()",
                            "VertexDecl[9] = 0xffffffff"));
}

struct Ending {
    const char* name;
    std::function<void()> setUp;
    int result;
};

class ExitOrder : public testing::TestWithParam<Ending> {};

TEST_P(ExitOrder, TextureManagerIsDestroyedBeforeDeviceManagerAfterWinMainReturns) {
    const ProgramRun run = RunProgram({
        .setUp = GetParam().setUp,
        .beforeTurn =
            [](int turn) {
                if (turn == 2)
                    layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
            },
    });
    EXPECT_THAT(run.From("WinMain() -> "),
                ElementsAre("WinMain() -> " + std::to_string(GetParam().result),
                            "qD3DTextureManager::~qD3DTextureManager()",
                            "qD3DManager::~qD3DManager()", NothingLeftAtExit));
    EXPECT_EQ(run.exitStatus, GetParam().result & 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPathOutOfWinMain, ExitOrder,
    testing::Values(
        Ending{"ClassNotRegistered", [] { layer::Win32().failClassRegistration = true; }, -1},
        Ending{"WindowNotCreated", [] { layer::Win32().failWindowCreation = true; }, -2},
        Ending{"InitFailed", [] { layer::Engine().initSucceeds = false; }, -3},
        // The device stays up without VS_Shutdown or Shutdown until these destructors.
        Ending{"VertexShaderNotCreated",
               [] {
                   layer::Device().SetResult(layer::DeviceMethod::CreateVertexShader, 1,
                                             D3DERR_INVALIDCALL);
               },
               -3},
        Ending{"EscapePressed", nullptr, 0}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });
