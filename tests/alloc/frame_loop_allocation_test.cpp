// The frame loop allocates nothing: 10,000 turns of the real WinMain's message loop on the
// Linux layer, each drawing a frame through Game_Main and VS_Main, make no heap
// allocation. The device is the layer's null device and the layer records nothing while
// the count runs, so every allocation counted would be the program's own.
#include "linuxlayer/event_log.h"
#include "linuxlayer/null_device.h"
#include "linuxlayer/win32_model.h"
#include "tests/alloc/allocation_counter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int Frames = 10'000;

// The count of zero below means something only if the counter sees what the standard
// library allocates.
TEST(AllocationCounter, CountsTheStandardLibrarysAllocations) {
    allocation_counter::Start();
    const std::vector<int> numbers(1000);
    const std::string text(100, 'x');
    EXPECT_EQ(allocation_counter::Stop(), 2);
}

TEST(FrameLoop, TenThousandFramesAllocateNothing) {
    long allocations = -1;
    layer::NullDevice* device = nullptr;
    // Turn n's peek comes just before frame n; the one after the last frame ends the count
    // and presses Escape, which closes the window two turns later.
    layer::OnEachPeek([&](int turn) {
        if (turn == 1) {
            layer::SetRecording(false);
            device = &layer::UseNullDevice();
            allocation_counter::Start();
        } else if (turn == Frames + 1) {
            allocations = allocation_counter::Stop();
            layer::SetRecording(true);
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
        }
    });
    char commandLine[] = "";
    EXPECT_EQ(WinMain(reinterpret_cast<HINSTANCE>(0x400000), nullptr, commandLine, 1), 0);

    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Presents(), Frames);
    EXPECT_EQ(allocations, 0);
}

} // namespace
