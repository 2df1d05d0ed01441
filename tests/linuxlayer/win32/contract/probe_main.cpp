// The Win32 probe: asks the Win32 it runs on every call that the program and the engine
// make, with the states around them, and writes the answers (probe.h). Built for Windows
// it asks the system (under Wine: Wine's user32, kernel32 and winmm); built for the host,
// the Linux layer's model, on an 800x600 screen as the recorded answers were.
//   win32_probe ANSWERS_FILE
// Under Windows the probe starts a second copy of itself for the activation cases:
//   win32_probe --other-application PROBE_WINDOW
#include "tests/linuxlayer/win32/contract/probe.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
#if defined(_WIN32)
    if (argc == 3 && std::strcmp(argv[1], "--other-application") == 0) {
        return OtherApplication(argv[2]);
    }
#else
    layer::Win32().screenWidth = 800;
    layer::Win32().screenHeight = 600;
#endif
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32_probe ANSWERS_FILE\n");
        return 2;
    }
    Answers answers("win32_probe");
    ClassCases(answers);
    const ProbeWindows windows = WindowCases(answers);
    QueueCases(answers, windows.window);
    KeyCases(answers);
    ActivationCases(answers, windows.window, "activation");
    ClosePathCases(answers, windows.window);
    // Given back to the hidden window, the focus makes the application active again; the
    // windows that went receive nothing.
    ActivationCases(answers, windows.hidden, "activation of the hidden window");
    LateDeactivationCases(answers);
    CursorCases(answers);
    ClockCases(answers);
    ModuleCases(answers);
    HandleCases(answers);
    PathCases(answers);
    DeepFolderCases(answers);
    EdgeCases(answers, windows.hidden);
    PlacementCases(answers);
    return ModelAnsweredEveryCall("win32_probe") && answers.Write(argv[1]) ? 0 : 1;
}
