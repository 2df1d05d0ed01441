// The engine's log object EM: each line goes to standard error, when the process has one,
// to the debugger and to "quarn.log" in the working directory, which keeps each run's part
// under the time, counts repeats and stops growing at 1 MiB.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/local_time_control.h"
#include "linuxlayer/control/output_handles_control.h"
#include "tests/quarn/engine_test.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* LogFile = "quarn.log";
constexpr uintmax_t MiB = uintmax_t{1} << 20;
const std::string Header =
    "== Run of 2025-03-04 14:03:22 (local time), Quarn " QUARN_VERSION " ==\n";

std::string LogFileText() {
    std::ostringstream text;
    text << std::ifstream(LogFile, std::ios::binary).rdbuf();
    return text.str();
}

class EngineLogTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer::FixLocalTime({2025, 3, 4, 14, 3, 22, 917});
    }
};

// Repeats included: these two outputs get every line as it comes.
TEST_F(EngineLogTest, EachLineGoesToStandardErrorAndToTheDebugger) {
    EM.Write("Game_Init: Manager.Init failed\n");
    EM.Write("Game_Init: Manager.Init failed\n");
    EM.Error("Game_Main: clear failed\n", D3DERR_INVALIDCALL);

    const std::string text = "Game_Init: Manager.Init failed\n"
                             "Game_Init: Manager.Init failed\n"
                             "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL\n";
    EXPECT_EQ(layer::StandardErrorText(), text);
    EXPECT_EQ(layer::DebuggerText(), text);
}

TEST_F(EngineLogTest, WithoutAStandardErrorTheLinesGoToTheDebuggerAlone) {
    layer::Outputs().hasStandardError = false;
    EM.Write("VS_Init: dev->CreateVS failed\n");

    EXPECT_EQ(layer::StandardErrorText(), "");
    EXPECT_EQ(layer::DebuggerText(), "VS_Init: dev->CreateVS failed\n");
}

TEST_F(EngineLogTest, TheFirstLineMakesTheFileUnderTheLocalTimeOfItsRun) {
    ASSERT_FALSE(std::filesystem::exists(LogFile)) << "nothing logged, no file";
    EM.Write("Game_Init: Manager.Init failed\n");
    ASSERT_TRUE(std::filesystem::exists(LogFile));
    layer::FixLocalTime({2025, 3, 4, 14, 3, 59, 0}); // the run's header was written already
    EM.Error("Game_Main: clear failed\n", D3DERR_INVALIDCALL);

    EXPECT_EQ(LogFileText(), Header +
                                 "Game_Init: Manager.Init failed\n"
                                 "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL\n");
}

// The header marks the process's first line, so this case needs a process of its own, as
// CTest gives each case.
TEST_F(EngineLogTest, AnEarlierRunsLogFileIsAppendedTo) {
    std::ofstream(LogFile) << "an earlier run's line\n";
    EM.Write("VS_Init: dev->CreateVS failed\n");

    EXPECT_EQ(LogFileText(),
              "an earlier run's line\n" + Header + "VS_Init: dev->CreateVS failed\n");
}

TEST_F(EngineLogTest, WhereNoLogFileCanBeMadeTheOtherOutputsStillHaveTheLine) {
    std::filesystem::create_directory(LogFile); // in the way of the file
    EM.Write("Game_Main: VS_Main() failed\n");

    EXPECT_EQ(layer::StandardErrorText(), "Game_Main: VS_Main() failed\n");
    EXPECT_EQ(layer::DebuggerText(), "Game_Main: VS_Main() failed\n");
}

// A line that comes every frame is written once; its count follows when another line
// comes, when the engine shuts down, and when the manager's destructor does so at exit.
// After that the line starts anew.
TEST_F(EngineLogTest, ARepeatedLineIsWrittenOnceAndItsCountWhenTheRepeatsEnd) {
    const char* setTexture = "qD3DTextureManager::BindTexture: SetTexture failed\n";
    for (int frame = 0; frame < 3; ++frame) {
        EM.Error(setTexture, D3DERR_INVALIDCALL);
    }
    EM.Write("Game_Main: VS_Main() failed\n");
    EM.Write("Game_Main: VS_Main() failed\n");
    manager.Shutdown();
    EM.Write("Game_Main: VS_Main() failed\n");
    {
        const qD3DManager atExit;
        EM.Write("Game_Main: VS_Main() failed\n");
    }

    EXPECT_EQ(LogFileText(),
              Header + "qD3DTextureManager::BindTexture: SetTexture failed: 0x8876086C "
                       "D3DERR_INVALIDCALL\n"
                       "(repeated 2 more times)\n"
                       "Game_Main: VS_Main() failed\n"
                       "(repeated 1 more time)\n"
                       "Game_Main: VS_Main() failed\n"
                       "(repeated 1 more time)\n");
}

// Distinct lines, as many as fill a mebibyte: the file stops at the line that reaches it,
// and says so; the other outputs go on.
TEST_F(EngineLogTest, TheLogFileStopsGrowingAtOneMebibyteWithALastLineSayingSo) {
    const std::string padding(90, '.');
    int lines = 0;
    while (!std::filesystem::exists(LogFile) || std::filesystem::file_size(LogFile) < MiB) {
        EM.Write(("line " + std::to_string(++lines) + padding + "\n").c_str());
    }
    const std::string full = "quarn.log is full (1 MiB): nothing more is written to it until "
                             "it is deleted\n";
    const std::string text = LogFileText();
    ASSERT_GE(text.size(), full.size());
    EXPECT_EQ(text.substr(text.size() - full.size()), full);
    EXPECT_LT(text.size() - full.size(), MiB + padding.size() + 16)
        << "one line past the limit";

    EM.Write("Game_Main: VS_Main() failed\n");
    EXPECT_EQ(LogFileText(), text);
    EXPECT_TRUE(layer::StandardErrorText().ends_with("Game_Main: VS_Main() failed\n"));
}

} // namespace
