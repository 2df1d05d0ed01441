// The shader scene on the device: what VS_Init creates the shader from, and the matrix the
// shader receives in c4 to c7 at chosen clock readings, against the closed forms of the
// camera and the projection.
#include "linuxlayer/control/clock_control.h"
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/scenario.h"
#include "tests/support/vs11_decoder.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::StartsWith;

TEST(Scene, VsInitLoadsTheTextureTurnsCullingOffAndCreatesTheShaderFromTheSceneData) {
    const ProgramRun run = RunProgram({.beforeTurn = EscapeAt(1)});
    ASSERT_TRUE(EndedCleanly(run));

    // After the device: the texture, filled and unlocked, then the cull mode and the shader.
    std::vector<std::string> init;
    for (const std::string& line : run.From("CreateDevice")) {
        init.push_back(CallName(line));
    }
    const auto at = [&init](const std::string& call) {
        return std::find(init.begin(), init.end(), call) - init.begin();
    };
    EXPECT_LT(at("CreateTexture"), at("UnlockRect"));
    EXPECT_EQ(at("SetRenderState") - at("UnlockRect"), 1);
    EXPECT_EQ(at("CreateVertexShader") - at("SetRenderState"), 1);
    EXPECT_THAT(run.drawing.renderStates,
                ElementsAre(layer::RenderState{D3DRS_CULLMODE, D3DCULL_NONE, D3D_OK}));

    const std::vector<layer::ShaderCreation>& creations = run.drawing.shaderCreations;
    ASSERT_EQ(creations.size(), 1u);
    const layer::ShaderCreation& create = creations.front();
    EXPECT_EQ(create.usage, 0u);
    EXPECT_EQ(create.result, D3D_OK);
    EXPECT_NE(create.handle, 0u);
    // Stream 0: position, colour and texture coordinates into v0, v5 and v7; then c0 loaded
    // with (0, 0.5, 1, 2); then the end.
    EXPECT_THAT(create.declaration,
                ElementsAre(0x20000000, 0x40020000, 0x40040005, 0x40010007, 0x82000000,
                            0x00000000, 0x3F000000, 0x3F800000, 0x40000000, 0xFFFFFFFF));

    const std::vector<DWORD>& function = create.function;
    const Vs11Listing listing = DecodeVs11(function.data(), function.size());
    ASSERT_TRUE(listing.ok) << listing.error;
    EXPECT_EQ(listing.tokenCount, 98u);
    EXPECT_THAT(listing.instructions,
                ElementsAre("14: dp4 oPos.x, v0, c4", "15: dp4 oPos.y, v0, c5",
                            "16: dp4 oPos.z, v0, c6", "17: dp4 oPos.w, v0, c7",
                            "18: mov oT0.xy, v7"));
}

namespace {

// view x projection, row by row, for the eye at (0, 1, -4) looking at the origin, a field
// of view of pi/4, the aspect 4/3 and the planes at 1 and 100.
struct Matrix {
    double m[4][4];
};

Matrix ViewProjection() {
    const double k = 1.0 + std::sqrt(2.0); // cot(pi/8)
    const double q = 100.0 / 99.0;
    const double r = std::sqrt(17.0);
    return {{{3 * k / 4, 0, 0, 0},
             {0, 4 * k / r, -q / r, -1 / r},
             {0, k / r, 4 * q / r, 4 / r},
             {0, 0, q * (r - 1), r}}};
}

// The sixteen floats the shader should get: the columns of rotationY(angle) x view x
// projection, one register each.
std::vector<double> ExpectedRegisters(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double rotation[4][4] = {{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}};
    const Matrix vp = ViewProjection();
    std::vector<double> registers;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += rotation[row][k] * vp.m[k][column];
            }
            registers.push_back(sum);
        }
    }
    return registers;
}

struct ClockReading {
    DWORD milliseconds;
    // The clock as an unsigned count times the float 0.001, rounded to a float.
    double angle;
};

const ClockReading Readings[] = {
    {0, 0.0},
    {1000, 1.0},               // exactly
    {0x80000000u, 2147483.75}, // positive: the count is unsigned
    {0xFFFFFFFFu, 4294967.5},  // the last reading before the wrap
};

} // namespace

TEST(Scene, ConstantRegistersHoldTheTransposedProductAtEachClockReading) {
    const ProgramRun run = RunProgram({.beforeTurn = [](int turn) {
        if (turn <= 4) {
            layer::SetClock(Readings[turn - 1].milliseconds);
        } else {
            layer::PressKey(WM_KEYDOWN, VK_ESCAPE, false);
        }
    }});
    ASSERT_TRUE(EndedCleanly(run));

    const std::vector<layer::ShaderConstants> matrices = run.ConstantsFrom(4);
    ASSERT_EQ(matrices.size(), 4u);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("clock " + std::to_string(Readings[frame].milliseconds) + " ms");
        const std::vector<float>& registers = matrices[frame].values;
        const std::vector<double> expected = ExpectedRegisters(Readings[frame].angle);
        ASSERT_EQ(registers.size(), 16u);
        for (size_t i = 0; i < 16; ++i) {
            const double tolerance = 1e-6 * std::max(1.0, std::abs(expected[i]));
            EXPECT_NEAR(registers[i], expected[i], tolerance) << "c" << 4 + i / 4 << "."
                                                              << "xyzw"[i % 4];
        }
    }
    EXPECT_THAT(run.ConstantsFrom(8),
                testing::Each(layer::ShaderConstants{8, 1, {0, 1, 0, 0}, D3D_OK}));
}
