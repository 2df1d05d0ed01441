// The whole per-frame work on the processor: Game_Main, with VS_Main inside it, on the
// Linux layer's null device with the layer's recording off, beside the same frame with
// glm doing the matrix work. The clock reads as after a day of uptime.
#include "app/game.h"
#include "bench/comparison.h"
#include "bench/glm_frame.h"
#include "bench/scene_values.h"
#include "linuxlayer/event_log.h"
#include "linuxlayer/null_device.h"
#include "linuxlayer/win32_model.h"

namespace {

// The program's state is static, so it is brought up once per process, on the recording
// layer like any start of the program.
bool ProgramUp() {
    static const bool up = Game_Init() && GlmScene_Init();
    return up;
}

bool StartFrames(benchmark::State& state) {
    if (!ProgramUp()) {
        state.SkipWithError("the program did not start");
        return false;
    }
    layer::SetRecording(false);
    layer::SetClock(scene_values::ClockMilliseconds);
    layer::UseNullDevice();
    return true;
}

template <bool (*frame)()> void Frames(benchmark::State& state) {
    if (!StartFrames(state))
        return;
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
