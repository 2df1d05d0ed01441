// The scenario runner's own judges, each shown failing on a run of the real program that
// breaks exactly its rule: EndedCleanly's exit status, model errors, objects left at exit
// and the calls that draw arriving whole, a child that died or never ended its loop; the
// lines of one turn; the probes' collector of answers and of the model's refusals; and the
// bound on a host test's address space.
#include "linuxlayer/control/model_errors.h"
#include "tests/support/drawing_bytes.h"
#include "tests/support/probe_answers.h"
#include "tests/support/scenario.h"
#include "tests/support/scratch_directory.h"

#include <csignal>
#include <cstdlib>
#include <d3d8.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// A run that ends as every run must: Escape at the second turn.
Scenario Clean() {
    return {.beforeTurn = EscapeAt(2)};
}

// As the engine loads it, and never frees it.
HMODULE LoadD3d8() {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return LoadLibraryExA((std::string(folder) + "\\d3d8.dll").c_str(), nullptr,
                          LOAD_WITH_ALTERED_SEARCH_PATH);
}

// A Direct3D object that nobody releases.
void LeaveDirect3D() {
    using Create = IDirect3D8*(WINAPI*)(UINT);
    // Through void(*)(), which converts to any function pointer type without a warning.
    const auto create = reinterpret_cast<Create>(
        reinterpret_cast<void (*)()>(GetProcAddress(LoadD3d8(), "Direct3DCreate8")));
    create(D3D_SDK_VERSION);
}

struct BrokenRun {
    const char* name;
    std::function<void(Scenario&)> breakIt;
    const char* said;
};

} // namespace

TEST(EndedCleanly, PassesARunThatEndsAsEveryRunMust) {
    const ProgramRun run = RunProgram(Clean());
    EXPECT_TRUE(EndedCleanly(run));
    EXPECT_EQ(run.events.back(), NothingLeftAtExit);
}

TEST(EndedCleanly, FailsEachRunThatBreaksOneOfItsRules) {
    const std::vector<BrokenRun> cases = {
        {"exit status not WinMain's",
         [](Scenario& s) { s.afterWinMain = [] { std::exit(7); }; },
         "the exit status 7 is not WinMain's 0"},
        {"a model error",
         [](Scenario& s) { s.afterWinMain = [] { layer::ReportModelError("planted"); }; },
         "model error: planted"},
        {"d3d8.dll left loaded", [](Scenario& s) { s.afterWinMain = [] { LoadD3d8(); }; },
         "alive: none; d3d8.dll loads left: 1\", not"},
        {"a Direct3D object left", [](Scenario& s) { s.afterWinMain = LeaveDirect3D; },
         "Direct3D objects alive: d3d:"},
        {"a signal", [](Scenario& s) { s.afterWinMain = [] { std::raise(SIGABRT); }; },
         "the program died of signal 6"},
        {"a loop that never ends", [](Scenario& s) { s.beforeTurn = nullptr; },
         "stopped: the message loop ran past its last turn"},
    };
    for (const BrokenRun& broken : cases) {
        SCOPED_TRACE(broken.name);
        Scenario scenario = Clean();
        broken.breakIt(scenario);
        const testing::AssertionResult verdict = EndedCleanly(RunProgram(scenario));
        EXPECT_FALSE(verdict);
        EXPECT_THAT(verdict.message(), HasSubstr(broken.said));
    }
}

// The drawing record's last byte lost on the way, or one byte more: either is not whole.
TEST(EndedCleanly, FailsARunWhoseDrawingDidNotArriveWhole) {
    const ProgramRun clean = RunProgram(Clean());
    ASSERT_TRUE(EndedCleanly(clean));
    ASSERT_THAT(clean.drawing.draws, Not(IsEmpty()));
    for (const std::string& bytes :
         {clean.child.drawingBytes.substr(0, clean.child.drawingBytes.size() - 1),
          clean.child.drawingBytes + '\0'}) {
        ProgramRun cut = clean;
        cut.child.drawingBytes = bytes;
        cut.drawingWhole = ReadDrawingBytes(bytes, cut.drawing);
        const testing::AssertionResult verdict = EndedCleanly(cut);
        EXPECT_FALSE(verdict);
        EXPECT_THAT(verdict.message(), HasSubstr("the calls that draw did not arrive whole"));
    }
}

// A program that never ends its loop is stopped at the documented turn, not later.
TEST(ScenarioRunner, StopsARunawayLoopAfterAThousandTurns) {
    const ProgramRun run = RunProgram({});
    EXPECT_EQ(run.child.exitStatus, RunawayLoopStatus);
    EXPECT_EQ(run.FramesByTurn().size(), 1001u);
    EXPECT_THAT(run.Turn(1001), ElementsAre("the message loop did not end"));
}

TEST(ScenarioRunner, TurnGivesTheLinesOfThatTurnAlone) {
    ProgramRun run;
    run.events = {"before", "turn 1",         "a",     "turn 2",  "b", "c", "turn 3",
                  "d",      "WinMain() -> 0", "after", "turn 31", "e"};
    EXPECT_THAT(run.Turn(1), ElementsAre("a"));
    EXPECT_THAT(run.Turn(2), ElementsAre("b", "c"));
    EXPECT_THAT(run.Turn(3), ElementsAre("d"));
    EXPECT_THAT(run.Turn(31), ElementsAre("e"));
    EXPECT_THAT(run.Turn(4), IsEmpty());
}

TEST(ProbeAnswers, TheModelsRefusalsFailTheProbe) {
    layer::ResetModelErrors();
    EXPECT_TRUE(ModelAnsweredEveryCall("probe"));
    layer::ReportModelError("CreateTexture with 2 levels is not modelled");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ModelAnsweredEveryCall("probe"));
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("probe: model error: CreateTexture with 2 levels is not modelled"));
    layer::ResetModelErrors();
}

TEST(ProbeAnswers, AKeyThatComesTwiceFailsTheWrite) {
    const ScratchDirectory directory;
    const std::string path = directory.Path() + "/answers.txt";
    Answers once("probe");
    once.BeginCase("caps");
    once.Add("GetDeviceCaps(0)", "D3D_OK");
    once.BeginCase("format");
    once.Add("GetDeviceCaps(0)", "D3D_OK");
    EXPECT_TRUE(once.Write(path.c_str()));

    Answers twice("probe");
    twice.BeginCase("caps");
    twice.Add("GetDeviceCaps(0)", "D3D_OK");
    twice.Add("GetDeviceCaps(0)", "D3DERR_INVALIDCALL");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(twice.Write(path.c_str()));
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("probe: the answer \"caps: GetDeviceCaps(0)\" came twice"));
}

// Under AddressSanitizer, whose shadow memory needs the address space, the test presets
// bound the resident memory instead.
#if !defined(__SANITIZE_ADDRESS__)
TEST(MemoryBound, AHostTestCannotTakeMoreThanOneGibibyte) {
    rlimit bound{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &bound), 0);
    EXPECT_LE(bound.rlim_cur, rlim_t{1} << 30);
    void* const block = std::malloc(size_t{3} << 29); // 1.5 GiB
    EXPECT_EQ(block, nullptr);
    std::free(block);
}
#endif
