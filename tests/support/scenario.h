// Runs the real program, WinMain, the engine and all, on the Linux layer's models in a
// child process of its own, and hands back every line the layer logged there and the calls
// that draw as the Direct3D model recorded them. The program's state is static and lives
// until the process ends, so each scenario needs a fresh process; the child's exit then
// also runs the static objects' destructors, whose lines arrive like the others.
#pragma once

#include "linuxlayer/control/d3d8_control.h"
#include "tests/support/named_cases.h"
#include "tests/support/scenario_child.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

// The program's "texture.bmp" in the scenarios: 4 x 2 texels, each of another colour,
// opaque but for the last, which is half transparent.
extern const std::vector<uint32_t> SceneTexels;
std::vector<uint8_t> SceneTextureFile();

struct Scenario {
    // In the child, before WinMain: the models' settings and results.
    std::function<void()> setUp = nullptr;
    // In the child, before each turn of the message loop, from turn 1.
    std::function<void(int turn)> beforeTurn = nullptr;
    // In the child, after WinMain has returned and before the process exits.
    std::function<void()> afterWinMain = nullptr;
    // "texture.bmp" in the child's working directory, a directory of its own; none when
    // empty.
    std::vector<uint8_t> textureFile = SceneTextureFile();
};

struct ProgramRun {
    // How the child process ended, as the runner saw it (tests/support/scenario_child.h).
    ChildEnd child;
    // As its "WinMain() -> result" line says; 0 when WinMain did not return.
    int winMainResult = 0;
    // The child's: the low byte of WinMain's result when the run ended cleanly.
    int exitStatus = 0;
    // Every line, including "turn N" before each turn and "WinMain() -> result".
    std::vector<std::string> events;
    // The calls that draw (layer::Drawing()), as the child left them at its exit;
    // drawingWhole is false when they did not arrive whole.
    layer::DrawingCalls drawing;
    bool drawingWhole = false;

    // The lines that start with prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;
    // The lines of turn n, after its "turn n" line.
    std::vector<std::string> Turn(int n) const;
    // The lines from the first one that starts with prefix to the end, or as many as
    // `count` of them.
    std::vector<std::string> From(const std::string& prefix, size_t count = SIZE_MAX) const;
    // One character per turn: 'F' when the turn drew a frame (cleared), '.' when not.
    std::string FramesByTurn() const;
    // What the engine wrote to standard error, one entry per write: its log lines.
    std::vector<std::string> EngineLog() const;
    // The SetVertexShaderConstant calls that start at that register, in call order.
    std::vector<layer::ShaderConstants> ConstantsFrom(DWORD firstRegister) const;
};

// The instance handle the scenarios pass to WinMain; it logs as "hinstance".
HINSTANCE ScenarioInstance();

// Runs the scenario in a child process of its own and hands back what it left.
ProgramRun RunProgram(const Scenario& scenario);
// What every run must end with, for the test to assert right after RunProgram: the child
// ran and exited with the status that WinMain returned, no model error, the calls that
// draw arrived whole and, as the run's last line says once the exit-time destructors have
// run, no Direct3D object left and d3d8.dll unloaded.
testing::AssertionResult EndedCleanly(const ProgramRun& run);
inline const std::string NothingLeftAtExit =
    "at exit: Direct3D objects alive: none; d3d8.dll loads left: 0";

// What a line names: the text before its first '(', e.g. "CreateDevice".
std::string CallName(const std::string& line);
std::vector<std::string> CallNames(const std::vector<std::string>& lines);

// Test helpers for scenarios.

// Each turn of the loop starts with this call, filtered on the main window.
inline const std::string Peek = "PeekMessageA(hwnd:1, 0x0, 0x0, 0x1)";
// The calls of one line of the engine's log: to standard error, then to the debugger.
inline const std::vector<std::string> EngineLogLine = {"WriteFile", "OutputDebugStringA"};
// The calls of the run's first line: the log file's part of the run starts with the time.
inline const std::vector<std::string> FirstEngineLogLine = {"WriteFile", "OutputDebugStringA",
                                                            "GetLocalTime"};
// Game_Shutdown's Shutdown, once the scene has released the texture: the device's and the
// Direct3D object's last references go, and d3d8.dll is unloaded.
inline const std::vector<std::string> EngineShutdown = {
    "Release(device:1) -> 0", "Release(d3d:1) -> 0", "FreeLibrary(d3d8.dll) -> 1"};

// In the child: logs what the texture holds, as "texture:1 WxH FORMAT {texel, ...}" with
// the texels in hexadecimal, for the parent to check.
void LogTexture(const std::string& texture);

// A beforeTurn that presses Escape before the given turn.
std::function<void(int turn)> EscapeAt(int turn);

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b);
