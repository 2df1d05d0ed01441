// The look-at, perspective and rotation builders: the cases the scene relies on, the
// degenerate cameras, and that every element of the output is written (outputs start
// out as NaN, which no comparison accepts).
#include "math/vecmat.h"
#include "tests/math/math_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <ostream>

namespace {
constexpr Matrix4 AllNaN{NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN,
                         NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN};
constexpr float Rounding = 1e-6f;
const float Sqrt17 = std::sqrt(17.0f);

struct LookAtCase {
    const char* name;
    Vector3 eye;
    Vector3 at;
    Vector3 up;
    Matrix4 expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LookAtCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const LookAtCase LookAtCases[] = {
    {"FromOriginAlongZ", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, Identity},
    {"BackedOffAlongZ", {0, 0, -5}, {0, 0, 1}, {0, 1, 0}, {
        1, 0, 0, 0,
        0, 1, 0, 0,
        0, 0, 1, 0,
        0, 0, 5, 1}},
    {"SceneCamera", {0, 1, -4}, {0, 0, 0}, {0, 1, 0}, {
        1, 0,           0,           0,
        0, 4 / Sqrt17, -1 / Sqrt17,  0,
        0, 1 / Sqrt17,  4 / Sqrt17,  0,
        0, 0,           Sqrt17,      1}},
    {"EyeAtTarget", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}, {
        0, 0, 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 1}},
    // X and Y vanish; only the viewing direction and its translation remain.
    {"UpAlongViewingDirection", {0, -2, 0}, {0, 3, 0}, {0, 5, 0}, {
        0, 0, 0, 0,
        0, 0, 1, 0,
        0, 0, 0, 0,
        0, 0, 2, 1}},
};
// clang-format on

class Mat4LookAtLHCases : public testing::TestWithParam<LookAtCase> {};

TEST_P(Mat4LookAtLHCases, BuildsTheViewMatrix) {
    const LookAtCase& c = GetParam();
    Matrix4 out = AllNaN;
    EXPECT_EQ(Mat4LookAtLH(&out, &c.eye, &c.at, &c.up), &out);
    ExpectMatrixNear(out, c.expected, Rounding);
}

INSTANTIATE_TEST_SUITE_P(Mat4LookAtLH, Mat4LookAtLHCases, testing::ValuesIn(LookAtCases),
                         [](const testing::TestParamInfo<LookAtCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Mat4PerspectiveFovLH, QuarterTurnFieldMapsNearAndFarToZeroAndOne) {
    Matrix4 out = AllNaN;
    EXPECT_EQ(Mat4PerspectiveFovLH(&out, std::numbers::pi_v<float> / 2, 1, 1, 2), &out);
    // clang-format off
    ExpectMatrixNear(out, {
        1, 0,  0, 0,
        0, 1,  0, 0,
        0, 0,  2, 1,
        0, 0, -2, 0}, Rounding);
    // clang-format on
    const Vector4 nearPoint = ReferenceTransform({0, 0, 1, 1}, out);
    const Vector4 farPoint = ReferenceTransform({0, 0, 2, 1}, out);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0, Rounding);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1, Rounding);
}

TEST(Mat4PerspectiveFovLH, SceneProjection) {
    const float k = 1 + std::numbers::sqrt2_v<float>; // cot(pi / 8)
    const float q = 100.0f / 99.0f;
    Matrix4 out = AllNaN;
    Mat4PerspectiveFovLH(&out, 0.7853982f, 1.3333334f, 1.0f, 100.0f);
    // clang-format off
    ExpectMatrixNear(out, {
        3 * k / 4, 0, 0, 0,
        0,         k, 0, 0,
        0,         0, q, 1,
        0,         0, -q, 0}, Rounding);
    // clang-format on
}

// The divisions of a degenerate projection give IEEE infinities and NaNs in the elements
// that depend on them, and nothing else changes.
struct DegenerateProjection {
    const char* name;
    float fovy;
    float aspect;
    float zn;
    float zf;
    Matrix4 expected;
};

void PrintTo(const DegenerateProjection& c, std::ostream* os) {
    *os << c.name;
}

constexpr float Inf = std::numeric_limits<float>::infinity();

// clang-format off
const DegenerateProjection DegenerateProjections[] = {
    // cos 0 / sin 0, and that over the aspect.
    {"ZeroSine", 0, 1, 1, 2, {
        Inf, 0,   0,  0,
        0,   Inf, 0,  0,
        0,   0,   2,  1,
        0,   0,  -2,  0}},
    {"ZeroAspect", std::numbers::pi_v<float> / 2, 0, 1, 2, {
        Inf, 0,  0, 0,
        0,   1,  0, 0,
        0,   0,  2, 1,
        0,   0, -2, 0}},
    // zf / 0, and -(that times zn).
    {"NearEqualsFar", std::numbers::pi_v<float> / 2, 1, 1, 1, {
        1, 0,  0,   0,
        0, 1,  0,   0,
        0, 0,  Inf, 1,
        0, 0, -Inf, 0}},
    // 0 / 0.
    {"NearEqualsFarAtZero", std::numbers::pi_v<float> / 2, 1, 0, 0, {
        1, 0, 0,   0,
        0, 1, 0,   0,
        0, 0, NaN, 1,
        0, 0, NaN, 0}},
};
// clang-format on

class Mat4PerspectiveFovLHDegenerate : public testing::TestWithParam<DegenerateProjection> {};

TEST_P(Mat4PerspectiveFovLHDegenerate, GivesTheInfinitiesAndNaNsOfItsDivisions) {
    const DegenerateProjection& c = GetParam();
    Matrix4 out = AllNaN;
    EXPECT_EQ(Mat4PerspectiveFovLH(&out, c.fovy, c.aspect, c.zn, c.zf), &out);
    // An infinity matches only itself with its sign, a NaN only a NaN.
    EXPECT_THAT(Elements(out), testing::Pointwise(testing::NanSensitiveFloatNear(Rounding),
                                                  Elements(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Mat4PerspectiveFovLH, Mat4PerspectiveFovLHDegenerate,
                         testing::ValuesIn(DegenerateProjections),
                         [](const testing::TestParamInfo<DegenerateProjection>& info) {
                             return std::string(info.param.name);
                         });

TEST(Mat4RotationY, ZeroIsTheIdentity) {
    Matrix4 out = AllNaN;
    EXPECT_EQ(Mat4RotationY(&out, 0), &out);
    ExpectMatrixNear(out, Identity, 0);
}

TEST(Mat4RotationY, QuarterTurnTurnsXTowardMinusZ) {
    Matrix4 out = AllNaN;
    Mat4RotationY(&out, std::numbers::pi_v<float> / 2);
    ExpectVectorNear(ReferenceTransform({1, 0, 0, 1}, out), {0, 0, -1, 1}, Rounding);
    ExpectVectorNear(ReferenceTransform({0, 0, 1, 1}, out), {1, 0, 0, 1}, Rounding);
    ExpectVectorNear(ReferenceTransform({0, 1, 0, 1}, out), {0, 1, 0, 1}, 0);
}
} // namespace
