// Runs the real program, WinMain and all, on the Linux layer in a child process of its
// own, and hands back every line the layer logged there. The program's state is static and
// lives until the process ends, so each scenario needs a fresh process; the child's exit
// then also runs the static objects' destructors, whose lines arrive like the others.
#pragma once

#include "linuxlayer/win32.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct Scenario {
    // In the child, before WinMain: the layer's settings and results.
    std::function<void()> setUp = nullptr;
    // In the child, before each turn of the message loop, from turn 1.
    std::function<void(int turn)> beforeTurn = nullptr;
    // In the child, after WinMain has returned and before the process exits.
    std::function<void()> afterWinMain = nullptr;
};

struct ProgramRun {
    int winMainResult = 0;
    int exitStatus = 0;
    // Every line, including "turn N" before each turn and "WinMain() -> result".
    std::vector<std::string> events;

    // The lines that start with prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;
    // The lines of turn n, after its "turn n" line.
    std::vector<std::string> Turn(int n) const;
    // The lines from the first one that starts with prefix to the end.
    std::vector<std::string> From(const std::string& prefix) const;
    // One character per turn: 'F' when the turn drew a frame (cleared), '.' when not.
    std::string FramesByTurn() const;
};

// The instance handle the scenarios pass to WinMain; it logs as "hinstance".
HINSTANCE ScenarioInstance();

// Runs the scenario and checks what every run must end with: the exit status that
// WinMain returned, and the engine holding no device once the exit-time destructors
// have run, as the run's last line says.
ProgramRun RunProgram(const Scenario& scenario);
inline const std::string NothingLeftAtExit = "at exit: 0 device references";

// What a line names: the text before its first '(', e.g. "qD3DManager::Init".
std::string CallName(const std::string& line);
std::vector<std::string> CallNames(const std::vector<std::string>& lines);

// The numbers in the first {...} list of a line at or after position from.
std::vector<double> ListedNumbers(const std::string& line, size_t from = 0);

// Test helpers for scenarios.

// Each turn of the loop starts with this call, filtered on the main window.
inline const std::string Peek = "PeekMessageA(hwnd:1, 0x0, 0x0, 0x1)";

// A beforeTurn that presses Escape before the given turn.
std::function<void(int turn)> EscapeAt(int turn);

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b);

// Test listings show a table's case by its name: every case record has a member `name`.
template <typename Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& testCase, std::ostream* os) {
    *os << testCase.name;
}
