// The angle that the shader's matrix turns the square by late in the clock's range, where
// rounding the count to a float before the product gives the neighbouring float's angle.
#include "linuxlayer/control/clock_control.h"
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/scenario.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

struct LateReading {
    DWORD milliseconds;
    float angle; // the product rounded once
};

const LateReading LateReadings[] = {
    {86'400'005, 86400.0078125f}, // a day up; rounded twice, 86400.015625
    {4'294'967'167, 4294967.5f},  // 2^32 - 129; rounded twice, 4294967
};

} // namespace

// c4 is the product's first column, (cos a, 0, sin a, 0) times the projection's x scale, so
// the angle comes back as the direction of (c4.x, c4.z).
TEST(SceneClock, TheMatrixTurnsTheSquareByTheProductRoundedOnce) {
    constexpr int readings = std::size(LateReadings);
    const ProgramRun run = RunProgram({.beforeTurn = [](int turn) {
        if (turn <= readings) {
            layer::SetClock(LateReadings[turn - 1].milliseconds);
        } else {
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
        }
    }});
    ASSERT_TRUE(EndedCleanly(run));

    const std::vector<layer::ShaderConstants> matrices = run.ConstantsFrom(4);
    ASSERT_EQ(matrices.size(), size_t{readings});
    for (int frame = 0; frame < readings; ++frame) {
        SCOPED_TRACE("clock " + std::to_string(LateReadings[frame].milliseconds) + " ms");
        const std::vector<float>& registers = matrices[frame].values;
        ASSERT_EQ(registers.size(), 16u);
        const double shown = std::atan2(registers[2], registers[0]);
        const double off =
            std::remainder(shown - double(LateReadings[frame].angle), 2 * std::numbers::pi);
        EXPECT_NEAR(off, 0.0, 1e-5);
    }
}
