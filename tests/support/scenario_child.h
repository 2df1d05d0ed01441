// The process plumbing under the scenario runner: a forked child in a directory of its own,
// its layer lines carried to the parent through a pipe and its calls that draw through a
// temporary file, both reported only once every static destructor of the program has run.
// What a scenario does in the child and what the parent checks are tests/support/scenario.h's.
#pragma once

#include <functional>
#include <string>

// The child's own exit statuses, beside WinMain's result (0, 1 or a WM_QUIT's wParam in the
// scenarios): the message loop ran past the scenario's last turn, or the child could not
// enter its directory. Either ends the child at once, without the exit-time destructors.
constexpr int RunawayLoopStatus = 125;
constexpr int NoDirectoryStatus = 126;
// What the parent sees of an exit code: its low byte.
constexpr int ExitStatusMask = 0xFF;

// How a child ended, as the parent saw it.
struct ChildEnd {
    // The runner's own failure before the child ran (pipe, temporary file, fork), or empty.
    std::string failure;
    // Every line the layer logged in the child, each ending with '\n'.
    std::string text;
    bool exited = false;
    int exitStatus = 0; // when exited
    int signal = 0;     // when not
    // The calls that draw as the child sent them at its exit (tests/support/drawing_bytes.h);
    // none when it ended before its exit-time reports.
    std::string drawingBytes;
};

// Forks; the child enters `directory`, sends the layer's lines to the parent, runs `body`
// and exits with its result by the run-time's normal exit, static destructors included,
// after which it logs the Direct3D objects left and sends the calls that draw. The parent
// waits for it and returns what it left.
ChildEnd RunInChild(const std::string& directory, const std::function<int()>& body);

// In the child: ends it at once with the status, without the exit-time destructors.
[[noreturn]] void StopChild(int status);
