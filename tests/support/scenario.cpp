// What a scenario says and what the test sees of it: the child runs the scenario around
// WinMain in a scratch directory, the parent turns what the child left (scenario_child.h)
// into the run's lines and calls, and judges whether it ended as every run must.
#include "tests/support/scenario.h"

#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/drawing_bytes.h"
#include "tests/support/picture_file.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

// Two rows of four. The number of texels must stay a multiple of the width given below, since
// PictureFile gets the height by dividing: 8 / 4 = 2.
const std::vector<uint32_t> SceneTexels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                           0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0x80FF00FF};

std::vector<uint8_t> SceneTextureFile() {
    return bmptest::PictureFile(4, SceneTexels);
}

namespace {

// A program that never ends its loop is stopped after this many turns: more than a
// keyboard's every key takes, one message a turn.
constexpr int MaxTurns = 1000;

// In the child: the scenario around WinMain; its result is the child's exit status.
int RunScenario(const Scenario& scenario) {
    // Before setUp, so that a line which setUp causes to be logged already shows the handle by its
    // name.
    layer::NameHandle(ScenarioInstance(), "hinstance");
    if (scenario.setUp) {
        scenario.setUp();
    }
    layer::OnEachPeek([&scenario](int turn) {
        // Logged before beforeTurn runs, so that whatever beforeTurn logs counts as part of this
        // turn in ProgramRun::Turn.
        layer::Log("turn " + std::to_string(turn));
        // Turn 1000 still runs; turn 1001 is logged and then ends the child with a status that
        // EndedCleanly tells apart from a result of WinMain.
        if (turn > MaxTurns) {
            layer::Log("the message loop did not end");
            StopChild(RunawayLoopStatus);
        }
        if (scenario.beforeTurn) {
            scenario.beforeTurn(turn);
        }
    });
    // WinMain takes a pointer to writable characters, which a string literal would not give.
    char commandLine[] = "";
    const int result = WinMain(ScenarioInstance(), nullptr, commandLine, 1);
    // The parent reads WinMain's result from this line, because the exit status keeps only part of
    // it. The line also closes the last turn, so what afterWinMain logs belongs to no turn.
    layer::Log("WinMain() -> " + std::to_string(result));
    if (scenario.afterWinMain) {
        scenario.afterWinMain();
    }
    return result;
}

// Only text that ends in a newline makes a line: "a\nb" gives just "a", so a last line cut short
// is dropped. Empty lines are kept.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The text of a C-style quoted string that starts at `from`, as layer::Quoted writes it.
std::string Unquoted(const std::string& line, size_t from) {
    std::string text;
    // `from` is the index of the opening quote, hence the + 1. An escaped n becomes a newline and
    // any other escaped character stands for itself, so an escaped quote doesn't end the text.
    // Without a closing quote the text runs to the end of the line.
    for (size_t i = from + 1; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
            text += line[i] == 'n' ? '\n' : line[i];
        } else {
            text += line[i];
        }
    }
    return text;
}

} // namespace

HINSTANCE ScenarioInstance() {
    return reinterpret_cast<HINSTANCE>(0x400000);
}

ProgramRun RunProgram(const Scenario& scenario) {
    const ScratchDirectory directory;
    if (!scenario.textureFile.empty()) {
        directory.Write("texture.bmp", scenario.textureFile);
    }
    ProgramRun run;
    run.child = RunInChild(directory.Path(), [&scenario] { return RunScenario(scenario); });
    run.exitStatus = run.child.exitStatus;
    run.events = SplitLines(run.child.text);
    const std::string resultLine = "WinMain() -> ";
    for (const std::string& line : run.events) {
        // Without such a line winMainResult stays 0, so a 0 alone doesn't show that WinMain
        // returned.
        if (line.rfind(resultLine, 0) == 0) {
            run.winMainResult = std::stoi(line.substr(resultLine.size()));
        }
    }
    run.drawingWhole = ReadDrawingBytes(run.child.drawingBytes, run.drawing);
    return run;
}

testing::AssertionResult EndedCleanly(const ProgramRun& run) {
    const ChildEnd& child = run.child;
    if (!child.failure.empty()) {
        return testing::AssertionFailure() << "the scenario did not start: " << child.failure;
    }
    std::string faults;
    // A run that was cut short gets one reason only. The checks in the last branch would fail for
    // it too, and would hide that reason among their consequences.
    if (!child.exited) {
        faults = "the program died of signal " + std::to_string(child.signal) + "\n";
    } else if (child.exitStatus == RunawayLoopStatus) {
        faults = "stopped: the message loop ran past its last turn\n";
    } else if (child.exitStatus == NoDirectoryStatus) {
        faults = "stopped: the child could not enter its directory\n";
    } else {
        // Every path out of the program ends here: the exit-time destructors have run and
        // left nothing of Direct3D, the models found nothing wrong, and nothing after them
        // (a LeakSanitizer report under the sanitizers) changed the exit status from
        // WinMain's.
        if (child.exitStatus != (run.winMainResult & ExitStatusMask)) {
            faults += "the exit status " + std::to_string(child.exitStatus) +
                      " is not WinMain's " + std::to_string(run.winMainResult) + "\n";
        }
        for (const std::string& error : run.Matching("model error")) {
            faults += error + "\n";
        }
        const std::string lastLine = run.events.empty() ? "" : run.events.back();
        if (lastLine != NothingLeftAtExit) {
            faults +=
                "the last line is \"" + lastLine + "\", not \"" + NothingLeftAtExit + "\"\n";
        }
        if (!run.drawingWhole) {
            faults += "the calls that draw did not arrive whole: " +
                      std::to_string(child.drawingBytes.size()) + " bytes\n";
        }
    }
    if (faults.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << faults << "after:\n" << child.text;
}

std::vector<std::string> ProgramRun::Matching(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : events) {
        // Searching backwards from position 0 can match only at the start of the line, so this
        // tests for a prefix without scanning the rest.
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> ProgramRun::Turn(int n) const {
    std::vector<std::string> lines;
    bool inTurn = false;
    for (const std::string& line : events) {
        if (line.rfind("turn ", 0) == 0 || line.rfind("WinMain() -> ", 0) == 0) {
            // The whole line is compared, so that turn 1 doesn't also take the lines of turn 10.
            // Lines before the first turn belong to none, and a turn that was never reached gives
            // an empty list.
            inTurn = line == "turn " + std::to_string(n);
        } else if (inTurn) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> ProgramRun::From(const std::string& prefix, size_t count) const {
    for (auto it = events.begin(); it != events.end(); ++it) {
        if (it->rfind(prefix, 0) == 0) {
            const size_t left = static_cast<size_t>(events.end() - it);
            // The smaller of the two keeps the end inside the list: with five lines left, a count
            // of 2 takes two and the default SIZE_MAX takes all five.
            return {it, it + static_cast<std::ptrdiff_t>(std::min(count, left))};
        }
    }
    return {};
}

std::string ProgramRun::FramesByTurn() const {
    std::string frames;
    for (const std::string& line : events) {
        if (line.rfind("turn ", 0) == 0) {
            frames += '.';
        } else if (line.rfind("Clear(", 0) == 0 && !frames.empty()) {
            // Replaces the turn's dot instead of adding a character, so two clears in one turn
            // still give a single F. Turn 1 with a clear and turn 2 without give "F.". A clear
            // before the first turn has no dot to replace and is skipped.
            frames.back() = 'F';
        }
    }
    return frames;
}

std::vector<layer::ShaderConstants> ProgramRun::ConstantsFrom(DWORD firstRegister) const {
    std::vector<layer::ShaderConstants> calls;
    for (const layer::ShaderConstants& constants : drawing.shaderConstants) {
        // Matches the first register only: a call that starts at 0 and also sets register 4 is not
        // found under 4.
        if (constants.firstRegister == firstRegister) {
            calls.push_back(constants);
        }
    }
    return calls;
}

std::vector<std::string> ProgramRun::EngineLog() const {
    const std::string write = "WriteFile(stderr, ";
    std::vector<std::string> lines;
    for (const std::string& line : Matching(write)) {
        // The prefix ends just before the opening quote, so its length is the index that Unquoted
        // expects.
        lines.push_back(Unquoted(line, write.size()));
    }
    return lines;
}

void LogTexture(const std::string& texture) {
    const layer::TextureRecord record = layer::Texture(texture);
    std::string texels;
    for (uint32_t texel : record.texels) {
        texels += (texels.empty() ? "" : ", ") + layer::Hex(texel);
    }
    // The format is written as a decimal number, unlike the texels.
    layer::Log(texture + " " + std::to_string(record.width) + "x" +
               std::to_string(record.height) + " " + std::to_string(record.format) + " {" +
               texels + "}");
}

std::string CallName(const std::string& line) {
    // A line without a parenthesis comes back whole, as "turn 3" does, because substr takes npos
    // as the rest of the text.
    return line.substr(0, line.find('('));
}

std::vector<std::string> CallNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        names.push_back(CallName(line));
    }
    return names;
}

std::function<void(int)> EscapeAt(int escapeTurn) {
    // The turn is captured by value, since the returned function outlives this call. Turns count
    // from 1, so with 0 the key is never pressed.
    return [escapeTurn](int turn) {
        if (turn == escapeTurn) {
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
        }
    };
}

// The first list is taken by value and extended, so the caller's own list stays as it was.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
