// The frame loop allocates nothing: 10,000 turns of the real WinMain's message loop, over
// the real engine and the Linux layer's models, each drawing a frame through Game_Main and
// VS_Main with the demo's texture bound, make no heap allocation. The layer records
// nothing while the count runs, so every allocation counted would be the program's own or
// the engine's.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/win32_control.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/scratch_directory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Frames = 10'000;

// The count of zero below means something only if the counter sees what the standard
// library allocates; a heap's peak, only if it sees the bytes come and go.
TEST(AllocationCounter, CountsTheStandardLibrarysAllocationsAndTheirPeak) {
    allocation_counter::Start();
    {
        const std::vector<int> numbers(1000);
        const std::string text(100, 'x');
    }
    const std::vector<char> later(3000);
    EXPECT_EQ(allocation_counter::Stop(), 3);
    EXPECT_GE(allocation_counter::PeakBytes(), 4000 + 101u);
    EXPECT_LT(allocation_counter::PeakBytes(), 4000 + 101u + 256);
}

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
            allocation_counter::Start();
        } else if (turn == Frames + 1) {
            allocations = allocation_counter::Stop();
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
