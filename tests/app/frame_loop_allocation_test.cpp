// The frame loop allocates nothing: 10,000 turns of the real WinMain's message loop, over
// the real engine and the Linux layer's models, each drawing a frame through Game_Main and
// VS_Main with the demo's texture bound, make no heap allocation. The layer records
// nothing while the count runs, so every allocation counted would be the program's own or
// the engine's.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/heap_watcher.h"
#include "tests/support/scratch_directory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int Frames = 10'000;

TEST(FrameLoop, TenThousandFramesAllocateNothing) {
    const ScratchDirectory directory;
    std::filesystem::copy_file(LUMWICK_TEXTURE, directory.Path() + "/texture.bmp");
    ASSERT_EQ(chdir(directory.Path().c_str()), 0);

    long allocations = -1;
    int presents = -1;
    // Turn n's peek comes just before frame n; the one after the last frame ends the count
    // and presses Escape, which closes the window two turns later.
    layer::OnEachPeek([&](int turn) {
        if (turn == 1) {
            layer::SetRecording(false);
            heap_watcher::Start();
        } else if (turn == Frames + 1) {
            allocations = heap_watcher::Stop();
            presents = layer::Calls(layer::D3dCall::Present);
            layer::SetRecording(true);
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
        }
    });
    char commandLine[] = "";
    EXPECT_EQ(WinMain(reinterpret_cast<HINSTANCE>(0x400000), nullptr, commandLine, 1), 0);

    EXPECT_EQ(layer::Calls(layer::D3dCall::CreateTexture), 1);
    EXPECT_EQ(layer::Calls(layer::D3dCall::SetTexture), Frames + 1); // and the unbinding
    EXPECT_EQ(presents, Frames);
    EXPECT_EQ(allocations, 0);
}

} // namespace
