// Each operation of the math library against its glm counterpart in
// bench/glm_equivalents.h, on the scene's values and on general ones: the results agree to
// within a few units in the last place, the difference that the two libraries' orders of
// summation and ways of dividing allow.
#include "bench/glm_equivalents.h"
#include "bench/scene_values.h"
#include "math/vecmat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

namespace ge = glm_equivalent;
namespace sv = scene_values;

// Agreement to within four units of single precision's last place, relative to the
// larger of the value and 1 (so that elements near zero compare absolutely).
MATCHER(NearlyTheSameFloat, "") {
    // Pointwise hands the matcher a pair: our float first, then glm's.
    const float actual = std::get<0>(arg);
    const float expected = std::get<1>(arg);
    // An expected 100 allows a difference of about 4.8e-5, while 0.001 is scaled as 1 and allows
    // about 4.8e-7. A NaN on either side makes the comparison false, so it fails.
    const float scale = std::max(1.0f, std::abs(expected));
    return std::abs(actual - expected) <= 4 * std::numeric_limits<float>::epsilon() * scale;
}

// The size in bytes over four: a matrix of sixteen floats gives 16, a vector of three gives 3. It
// holds only for types made of floats alone.
template <typename T> constexpr size_t FloatCount = sizeof(T) / sizeof(float);

template <typename T> std::array<float, FloatCount<T>> Floats(const T& value) {
    std::array<float, FloatCount<T>> floats;
    // Copying the bytes avoids reading a struct or a glm type through an unrelated pointer type,
    // and requires T to be trivially copyable.
    std::memcpy(floats.data(), &value, sizeof value);
    return floats;
}

// Ours and glm's, float for float: our types and glm's lay the same values out alike.
template <typename Ours, typename Theirs>
void ExpectSame(const Ours& ours, const Theirs& theirs) {
    // Padding or an extra element in one of the two types stops the build here. The order of the
    // elements is not covered by this; only the values can show it.
    static_assert(sizeof(Ours) == sizeof(Theirs));
    const std::array<float, FloatCount<Ours>> theirFloats = Floats(theirs);
    EXPECT_THAT(Floats(ours), testing::Pointwise(NearlyTheSameFloat(), theirFloats));
}

struct Camera {
    Vector3 eye, at, up;
};
// Beyond the scene's camera, the second has an up vector that is neither of unit length nor
// perpendicular to the view, and the third takes z as up.
const Camera Cameras[] = {
    {sv::Eye, sv::At, sv::Up},
    {{3, 2, -5}, {1, -1, 2}, {0.2f, 1, 0.1f}},
    {{-7, 0.5f, 4}, {0, 0, 0}, {0, 0, 1}},
};

struct Projection {
    float fovy, aspect, zn, zf;
};
// The second is a quarter-turn field of view, whose half-angle has a tangent of about 1; the third
// has a far plane 10000 times as distant as the near one.
const Projection Projections[] = {
    {sv::FieldOfViewY, sv::AspectRatio, sv::NearPlane, sv::FarPlane},
    {1.5707964f, 1, 1, 2},
    {1.0f, 16.0f / 9.0f, 0.1f, 1000},
};

// In radians: 100 is almost sixteen full turns, so it also compares how the two sides handle an
// angle far outside one turn.
const float Angles[] = {0, 1, -2.5f, 100, sv::Angle};

// clang-format off
const Matrix4 General{
     0.5f, -1.25f, 2,     0.75f,
     3,     0.25f, -0.5f, 1,
    -2,     1.5f,   4,    -0.125f,
     7,    -3,      0.5f,  1,
};
// clang-format on

struct Factors {
    Matrix4 world, view, projection;
};
// Built with our library alone. Tests that convert these matrices for glm therefore give both
// sides identical inputs and compare a single operation.
Factors SceneFactors() {
    Factors f;
    Mat4RotationY(&f.world, sv::Angle);
    Mat4LookAtLH(&f.view, &sv::Eye, &sv::At, &sv::Up);
    Mat4PerspectiveFovLH(&f.projection, sv::FieldOfViewY, sv::AspectRatio, sv::NearPlane,
                         sv::FarPlane);
    return f;
}

TEST(GlmEquivalence, Mat4LookAtLH) {
    for (const Camera& c : Cameras) {
        Matrix4 ours;
        Mat4LookAtLH(&ours, &c.eye, &c.at, &c.up);
        ExpectSame(ours, ge::LookAtLH(ge::FromVector3(c.eye), ge::FromVector3(c.at),
                                      ge::FromVector3(c.up)));
    }
}

TEST(GlmEquivalence, Mat4PerspectiveFovLH) {
    for (const Projection& p : Projections) {
        Matrix4 ours;
        Mat4PerspectiveFovLH(&ours, p.fovy, p.aspect, p.zn, p.zf);
        ExpectSame(ours, ge::PerspectiveFovLH(p.fovy, p.aspect, p.zn, p.zf));
    }
}

TEST(GlmEquivalence, Mat4RotationY) {
    for (const float angle : Angles) {
        Matrix4 ours;
        Mat4RotationY(&ours, angle);
        ExpectSame(ours, ge::RotationY(angle));
    }
}

TEST(GlmEquivalence, Mat4MultiplyInTheRowVectorOrder) {
    const Factors f = SceneFactors();
    // General stands on either side in turn, so that a full matrix with no zero element is tried
    // as the first and as the second factor.
    const std::pair<Matrix4, Matrix4> products[] = {
        {f.world, f.view}, {f.view, f.projection}, {General, f.view}, {f.projection, General}};
    for (const auto& [a, b] : products) {
        Matrix4 ours;
        Mat4Multiply(&ours, &a, &b);
        ExpectSame(ours, ge::Multiply(ge::FromMatrix4(a), ge::FromMatrix4(b)));
    }
}

TEST(GlmEquivalence, Mat4Transpose) {
    Matrix4 ours;
    Mat4Transpose(&ours, &General);
    // General is not symmetric (-1.25 faces 3 across the diagonal), so a result left untransposed
    // would fail.
    ExpectSame(ours, ge::Transpose(ge::FromMatrix4(General)));
}

// The frame's whole product, as VS_Main and the glm frame form it.
TEST(GlmEquivalence, FrameConstants) {
    const Factors f = SceneFactors();
    Matrix4 worldView, worldViewProj, ours;
    Mat4Multiply(&worldView, &f.world, &f.view);
    Mat4Multiply(&worldViewProj, &worldView, &f.projection);
    Mat4Transpose(&ours, &worldViewProj);

    // glm computes its own view and projection here instead of converting ours, so the rounding
    // differences of the whole chain add up and must still stay within the tolerance.
    const glm::mat4 view = ge::LookAtLH(ge::FromVector3(sv::Eye), ge::FromVector3(sv::At),
                                        ge::FromVector3(sv::Up));
    const glm::mat4 projection =
        ge::PerspectiveFovLH(sv::FieldOfViewY, sv::AspectRatio, sv::NearPlane, sv::FarPlane);
    ExpectSame(ours, ge::Transpose(ge::Multiply(ge::Multiply(ge::RotationY(sv::Angle), view),
                                                projection)));
}

// None is zero, which has no direction to normalise. The last has a squared length of only
// 5.25e-6, yet its normalised elements are of ordinary size.
const Vector3 Vectors[] = {{0, -1, 4}, {2, 0, 0}, {0.3f, -0.4f, 12}, {-1e-3f, 5e-4f, 2e-3f}};

TEST(GlmEquivalence, Vector3Operations) {
    for (const Vector3& v : Vectors) {
        const glm::vec3 g = ge::FromVector3(v);
        Vector3 normalized;
        Vec3Normalize(&normalized, &v);
        ExpectSame(normalized, ge::Normalize(g));

        const Vector3 other{0.5f, 2, -1};
        Vector3 cross;
        Vec3Cross(&cross, &v, &other);
        ExpectSame(cross, ge::Cross(g, ge::FromVector3(other)));

        // EXPECT_FLOAT_EQ allows four units in the last place of the value itself. ExpectSame
        // would be too loose for the last vector: its 4.8e-7 is about 9 percent of 5.25e-6.
        EXPECT_FLOAT_EQ(Vec3LengthSq(&v), ge::LengthSq(g));
        // A third has no exact float, so dividing by 3 and multiplying by its reciprocal can
        // differ in the last place.
        ExpectSame(Vec3DivScalar(&v, 3), ge::DivScalar(g, 3));
    }
}

// Away from the bounds, which ours includes and glm's excludes.
TEST(GlmEquivalence, FloatNearlyEqual) {
    // The first two differ from 1 by about 4e-6 and 2e-5. The NaN checks that both sides answer
    // alike when no ordering holds.
    const std::pair<float, float> pairs[] = {
        {1.000004f, 1}, {1.00002f, 1}, {0, 0}, {-3e-6f, 0}, {std::nanf(""), 0}};
    for (const auto& [a, b] : pairs) {
        // Only agreement is tested; which answer is right for a pair is not stated here.
        EXPECT_EQ(FloatNearlyEqual(a, b), ge::NearlyEqual(a, b)) << a << " and " << b;
    }
}

TEST(GlmEquivalence, TransformsOfTheRoutineTable) {
    const Matrix4 m = SceneFactors().view;
    const glm::mat4 g = ge::FromMatrix4(m);
    const Vector2 v2{0.5f, -0.25f};
    const Vector3 v3{0.5f, -0.25f, 0.75f};
    // A w of 2 doubles the share of the matrix's fourth row, so a routine that took w as 1 would
    // differ wherever that row is not zero.
    const Vector4 v4{0.5f, -0.25f, 0.75f, 2};
    Vector4 out4;
    // The result is read through the pointer the routine returns. out4 can serve three calls
    // because each comparison ends before the next call writes to it.
    ExpectSame(*MathRoutineTable.Vec2Transform(&out4, &v2, &m),
               ge::Vec2Transform({v2.x, v2.y}, g));
    ExpectSame(*MathRoutineTable.Vec3Transform(&out4, &v3, &m),
               ge::Vec3Transform({v3.x, v3.y, v3.z}, g));
    ExpectSame(*MathRoutineTable.Vec4Transform(&out4, &v4, &m),
               ge::Vec4Transform({v4.x, v4.y, v4.z, v4.w}, g));
    Vector2 out2;
    ExpectSame(*MathRoutineTable.Vec2TransformNormal(&out2, &v2, &m),
               ge::Vec2TransformNormal({v2.x, v2.y}, g));
    Vector3 out3;
    ExpectSame(*MathRoutineTable.Vec3TransformNormal(&out3, &v3, &m),
               ge::Vec3TransformNormal({v3.x, v3.y, v3.z}, g));
}

} // namespace
