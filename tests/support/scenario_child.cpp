// The scenario runner's child process: the fork, the pipe of the layer's lines, the
// temporary file of the calls that draw, and the exit-time reports that follow every
// static destructor of the program.
#include "tests/support/scenario_child.h"

#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/module_control.h"
#include "linuxlayer/control/trace.h"
#include "tests/support/drawing_bytes.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

[[noreturn]] void BeChild(const std::string& directory, const std::function<int()>& body,
                          int sink, std::FILE* drawing) {
    layer::SendEventsTo(sink);
    drawingFile = drawing;
    if (chdir(directory.c_str()) != 0) {
        layer::Log("cannot enter " + directory);
        StopChild(NoDirectoryStatus);
    }
    std::exit(body()); // the run-time's normal exit, static destructors included
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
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

} // namespace

[[noreturn]] void StopChild(int status) {
    _exit(status);
}

ChildEnd RunInChild(const std::string& directory, const std::function<int()>& body) {
    ChildEnd end;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        end.failure = "pipe failed";
        return end;
    }
    std::FILE* drawing = std::tmpfile();
    if (drawing == nullptr) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        end.failure = "tmpfile failed";
        return end;
    }
    std::fflush(nullptr); // or the child would write the parent's buffered output again
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        BeChild(directory, body, pipeFds[1], drawing);
    }
    close(pipeFds[1]);
    if (child < 0) {
        close(pipeFds[0]);
        std::fclose(drawing);
        end.failure = "fork failed";
        return end;
    }
    end.text = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    end.drawingBytes = ReadAll(drawing);
    std::fclose(drawing);

    end.exited = WIFEXITED(status);
    end.exitStatus = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}
