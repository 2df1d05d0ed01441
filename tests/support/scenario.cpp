// The scenario runner: forks, runs WinMain in the child, in a scratch directory, with the
// layer's log going to a pipe and the calls that draw to a file at exit, and collects the
// lines, the calls and the exit status in the parent.
#include "tests/support/scenario.h"

#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/module_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/drawing_bytes.h"
#include "tests/support/picture_file.h"
#include "tests/support/scratch_directory.h"

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

const std::vector<uint32_t> SceneTexels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                           0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0x80FF00FF};

std::vector<uint8_t> SceneTextureFile() {
    return bmptest::PictureFile(4, SceneTexels);
}

namespace {

// A program that never ends its loop is stopped here, without its exit-time destructors.
constexpr int MaxTurns = 200;
constexpr int RunawayExitStatus = 125;

// In the child: where the calls that draw go at exit.
std::FILE* drawingFile = nullptr;

// What the program leaves of Direct3D once the exit-time destructors have run.
void LogLeftoversAtExit() {
    std::string alive;
    for (const std::string& object : layer::LiveObjects()) {
        alive += (alive.empty() ? "" : ", ") + object + " (" +
                 std::to_string(layer::References(object)) + ")";
    }
    layer::Log("at exit: Direct3D objects alive: " + (alive.empty() ? "none" : alive) +
               "; d3d8.dll loads left: " + std::to_string(layer::D3d8Loads()));
}

void SendDrawingAtExit() {
    if (drawingFile == nullptr) {
        return;
    }
    const std::string bytes = DrawingBytes(layer::Drawing());
    std::fwrite(bytes.data(), 1, bytes.size(), drawingFile);
    std::fflush(drawingFile);
}

// Registered before any of the program's static objects is constructed, so that they run
// after all their destructors: the exit list runs in the reverse order of registration.
[[gnu::constructor(101)]] void ReportAtExit() {
    std::atexit(SendDrawingAtExit);
    std::atexit(LogLeftoversAtExit);
}

[[noreturn]] void RunChild(const Scenario& scenario, const std::string& directory, int sink,
                           std::FILE* drawing) {
    layer::SendEventsTo(sink);
    drawingFile = drawing;
    layer::NameHandle(ScenarioInstance(), "hinstance");
    if (chdir(directory.c_str()) != 0) {
        _exit(RunawayExitStatus);
    }
    if (scenario.setUp) {
        scenario.setUp();
    }
    layer::OnEachPeek([&scenario](int turn) {
        layer::Log("turn " + std::to_string(turn));
        if (turn > MaxTurns) {
            layer::Log("the message loop did not end");
            _exit(RunawayExitStatus);
        }
        if (scenario.beforeTurn) {
            scenario.beforeTurn(turn);
        }
    });
    char commandLine[] = "";
    const int result = WinMain(ScenarioInstance(), nullptr, commandLine, 1);
    layer::Log("WinMain() -> " + std::to_string(result));
    if (scenario.afterWinMain) {
        scenario.afterWinMain();
    }
    std::exit(result); // the run-time's normal exit, static destructors included
}

std::string ReadAll(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        bytes.append(buffer, n);
    }
    return bytes;
}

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
    ProgramRun run;
    const ScratchDirectory directory;
    if (!scenario.textureFile.empty()) {
        directory.Write("texture.bmp", scenario.textureFile);
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    std::FILE* drawing = std::tmpfile();
    if (drawing == nullptr) {
        ADD_FAILURE() << "tmpfile failed";
        return run;
    }
    std::fflush(nullptr); // or the child would write the parent's buffered output again
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        RunChild(scenario, directory.Path(), pipeFds[1], drawing);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string drawingBytes = ReadAll(drawing);
    std::fclose(drawing);

    run.events = SplitLines(text);
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the program died of signal " << WTERMSIG(status) << " after:\n"
                      << text;
        return run;
    }
    run.exitStatus = WEXITSTATUS(status);
    if (run.exitStatus == RunawayExitStatus) {
        ADD_FAILURE() << text;
        return run;
    }
    const std::string resultLine = "WinMain() -> ";
    for (const std::string& line : run.events) {
        if (line.rfind(resultLine, 0) == 0) {
            run.winMainResult = std::stoi(line.substr(resultLine.size()));
        }
    }
    // Every path out of the program ends here: the exit-time destructors have run and
    // left nothing of Direct3D, the models found nothing wrong, and nothing after them (a
    // LeakSanitizer report under the sanitizers) changed the exit status from WinMain's.
    EXPECT_EQ(run.exitStatus, run.winMainResult & 0xFF) << "the exit status is not WinMain's";
    EXPECT_THAT(run.Matching("model error"), testing::IsEmpty()) << text;
    EXPECT_EQ(run.events.empty() ? "" : run.events.back(), NothingLeftAtExit) << text;
    EXPECT_TRUE(ReadDrawingBytes(drawingBytes, run.drawing))
        << "the calls that draw did not arrive whole: " << drawingBytes.size() << " bytes";
    return run;
}

std::vector<std::string> ProgramRun::Matching(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : events) {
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
            frames.back() = 'F';
        }
    }
    return frames;
}

std::vector<layer::ShaderConstants> ProgramRun::ConstantsFrom(DWORD firstRegister) const {
    std::vector<layer::ShaderConstants> calls;
    for (const layer::ShaderConstants& constants : drawing.shaderConstants) {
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
    layer::Log(texture + " " + std::to_string(record.width) + "x" +
               std::to_string(record.height) + " " + std::to_string(record.format) + " {" +
               texels + "}");
}

std::string CallName(const std::string& line) {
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
    return [escapeTurn](int turn) {
        if (turn == escapeTurn) {
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
        }
    };
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
