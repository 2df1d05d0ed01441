// The whole per-frame work on the processor: Game_Main, with VS_Main inside it, over the
// real engine and the Linux layer's Direct3D 8 model with the layer's recording off,
// beside the same frame with glm doing the matrix work. The demo's texture is bound every
// frame; the clock reads as after a day of uptime.
#include "app/game.h"
#include "app/shell_state.h"
#include "bench/comparison.h"
#include "bench/glm_frame.h"
#include "bench/scene_values.h"
#include "linuxlayer/control/clock_control.h"
#include "linuxlayer/control/trace.h"
#include "tests/support/scratch_directory.h"

#include <filesystem>
#include <unistd.h>

namespace {

// The program's window, as WinMain makes it, for the device.
bool MainWindowUp() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WndProc;
    windowClass.lpszClassName = "LumwickClass";
    if (RegisterClassExA(&windowClass) == 0) {
        return false;
    }
    hMainWnd =
        CreateWindowExA(WS_EX_TOPMOST, "LumwickClass", "Lumwick Prog", WS_POPUP | WS_VISIBLE, 0,
                        0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                        nullptr, nullptr, nullptr, nullptr);
    return hMainWnd != nullptr;
}

// The program's state is static, so it is brought up once per process, on the recording
// layer like any start of the program, in a directory that holds the demo's texture.
bool ProgramUp() {
    static const ScratchDirectory directory;
    static const bool up = [] {
        std::filesystem::copy_file(LUMWICK_TEXTURE, directory.Path() + "/texture.bmp");
        return chdir(directory.Path().c_str()) == 0 && MainWindowUp() && Game_Init() &&
               GlmScene_Init();
    }();
    return up;
}

bool StartFrames(benchmark::State& state) {
    if (!ProgramUp()) {
        state.SkipWithError("the program did not start");
        return false;
    }
    layer::SetRecording(false);
    layer::SetClock(scene_values::ClockMilliseconds);
    return true;
}

template <bool (*frame)()> void Frames(benchmark::State& state) {
    if (!StartFrames(state)) {
        return;
    }
    for (auto _ : state) {
        if (!frame()) {
            state.SkipWithError("a frame failed");
            break;
        }
    }
}

[[maybe_unused]] const bool registered =
    Compare("Frame (Game_Main)", Frames<Game_Main>, Frames<GlmGame_Main>);

} // namespace
