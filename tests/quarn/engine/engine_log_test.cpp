// The engine's log object EM: each line goes to standard error, when the process has one,
// to the debugger and to "quarn.log" in the working directory.
#include "linuxlayer/d3d8_model.h"
#include "linuxlayer/standard_handles.h"
#include "tests/quarn/engine/engine_test.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A relative name, so the file is looked for in the working directory, where a test must not find
// one left by another.
constexpr const char* LogFile = "quarn.log";

std::string LogFileText() {
    std::ostringstream text;
    // Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an
    // empty string.
    text << std::ifstream(LogFile, std::ios::binary).rdbuf();
    return text.str();
}

TEST_F(EngineTest, EachLineGoesToStandardErrorAndToTheDebugger) {
    EM.Write("Game_Init: Manager.Init failed\n");
    EM.Error("Game_Main: clear failed\n", D3DERR_INVALIDCALL);

    const std::string text = "Game_Init: Manager.Init failed\n"
                             "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL\n";
    EXPECT_EQ(layer::StandardErrorText(), text);
    EXPECT_EQ(layer::DebuggerText(), text);
}

TEST_F(EngineTest, WithoutAStandardErrorTheLinesGoToTheDebuggerAlone) {
    // This has to come before the write, since the line goes out during the call.
    layer::Outputs().hasStandardError = false;
    EM.Write("VS_Init: dev->CreateVS failed\n");

    EXPECT_EQ(layer::StandardErrorText(), "");
    EXPECT_EQ(layer::DebuggerText(), "VS_Init: dev->CreateVS failed\n");
}

TEST_F(EngineTest, TheLogFileIsMadeByTheFirstLineAndKeepsEveryLineAfterIt) {
    ASSERT_FALSE(std::filesystem::exists(LogFile)) << "nothing logged, no file";
    EM.Write("Game_Init: Manager.Init failed\n");
    ASSERT_TRUE(std::filesystem::exists(LogFile));
    // A second line shows that the file is added to and not started over.
    EM.Error("Game_Main: clear failed\n", D3DERR_INVALIDCALL);

    EXPECT_EQ(LogFileText(), "Game_Init: Manager.Init failed\n"
                             "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL\n");
}

TEST_F(EngineTest, AnEarlierRunsLogFileIsAppendedTo) {
    // The temporary stream is closed at the end of this statement, so the earlier line is on disk
    // before the engine opens the file.
    std::ofstream(LogFile) << "an earlier run's line\n";
    EM.Write("VS_Init: dev->CreateVS failed\n");

    EXPECT_EQ(LogFileText(), "an earlier run's line\nVS_Init: dev->CreateVS failed\n");
}

TEST_F(EngineTest, WhereNoLogFileCanBeMadeTheOtherOutputsStillHaveTheLine) {
    std::filesystem::create_directory(LogFile); // in the way of the file
    EM.Write("Game_Main: VS_Main() failed\n");

    // Comparing the whole text also shows that the failure to make the file adds no line of its
    // own to either output.
    EXPECT_EQ(layer::StandardErrorText(), "Game_Main: VS_Main() failed\n");
    EXPECT_EQ(layer::DebuggerText(), "Game_Main: VS_Main() failed\n");
}

} // namespace
