// The engine's log object EM: each line goes to standard error, when the process has one,
// and to the debugger.
#include "linuxlayer/d3d8_model.h"
#include "linuxlayer/standard_handles.h"
#include "tests/quarn/engine/engine_test.h"

namespace {

TEST_F(EngineTest, EachLineGoesToStandardErrorAndToTheDebugger) {
    EM.Write("Game_Init: Manager.Init failed\n");
    EM.Error("Game_Main: clear failed\n", D3DERR_INVALIDCALL);

    const std::string text = "Game_Init: Manager.Init failed\n"
                             "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL\n";
    EXPECT_EQ(layer::StandardErrorText(), text);
    EXPECT_EQ(layer::DebuggerText(), text);
}

TEST_F(EngineTest, WithoutAStandardErrorTheLinesGoToTheDebuggerAlone) {
    layer::Outputs().hasStandardError = false;
    EM.Write("VS_Init: dev->CreateVS failed\n");

    EXPECT_EQ(layer::StandardErrorText(), "");
    EXPECT_EQ(layer::DebuggerText(), "VS_Init: dev->CreateVS failed\n");
}

} // namespace
