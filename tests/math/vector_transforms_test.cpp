// Holds the five vector transforms, reached through their routine slots as the program
// reaches them, to a double-precision reference: never reading the rows of the matrix that
// their form leaves out, and reading a point before writing it when transformed in place.
#include "math/routine_table.h"
#include "tests/math/math_test_support.h"

#include <gtest/gtest.h>

namespace {
// Small integers: every result is exact. Each copy lacks the rows a transform must not read.
const Matrix4 WithoutRow3 = WithNaNRows(OneToSixteen, {3});
const Matrix4 WithoutRow4 = WithNaNRows(OneToSixteen, {4});
const Matrix4 WithoutRows3And4 = WithNaNRows(OneToSixteen, {3, 4});

TEST(Vec2Transform, TakesThePointAsXY01WithoutReadingRow3) {
    const Vector2 v{2, -3};
    Vector4 out;
    EXPECT_EQ(MathRoutineTable.Vec2Transform(&out, &v, &WithoutRow3), &out);
    ExpectVectorNear(out, ReferenceTransform({2, -3, 0, 1}, OneToSixteen), 0);
}

// A point transformed in place: the output Vector4 begins with the input's components, as
// when a caller widens an array of points where they lie. The union's members share their
// leading floats, so the routine sees one storage through both pointers.
union PointInPlace {
    Vector4 out;
    Vector2 point2;
    Vector3 point3;
};

TEST(Vec2Transform, InPlaceReadsThePointBeforeWritingIt) {
    PointInPlace shared{.out = {2, -3, NaN, NaN}};
    EXPECT_EQ(MathRoutineTable.Vec2Transform(&shared.out, &shared.point2, &WithoutRow3),
              &shared.out);
    ExpectVectorNear(shared.out, ReferenceTransform({2, -3, 0, 1}, OneToSixteen), 0);
}

TEST(Vec3Transform, InPlaceReadsThePointBeforeWritingIt) {
    PointInPlace shared{.out = {2, -3, 4, NaN}};
    EXPECT_EQ(MathRoutineTable.Vec3Transform(&shared.out, &shared.point3, &OneToSixteen),
              &shared.out);
    ExpectVectorNear(shared.out, ReferenceTransform({2, -3, 4, 1}, OneToSixteen), 0);
}

TEST(Vec3Transform, TakesThePointAsXYZ1) {
    const Vector3 origin{0, 0, 0};
    Vector4 out;
    EXPECT_EQ(MathRoutineTable.Vec3Transform(&out, &origin, &OneToSixteen), &out);
    ExpectVectorNear(out, Row(OneToSixteen, 4), 0);

    const Vector3 v{2, -3, 4};
    MathRoutineTable.Vec3Transform(&out, &v, &OneToSixteen);
    ExpectVectorNear(out, ReferenceTransform({2, -3, 4, 1}, OneToSixteen), 0);
}

TEST(Vec4Transform, SeparateAndInPlace) {
    const Vector4 v{2, -3, 4, -5};
    const Vector4 expected = ReferenceTransform(v, OneToSixteen);
    Vector4 out;
    EXPECT_EQ(MathRoutineTable.Vec4Transform(&out, &v, &OneToSixteen), &out);
    ExpectVectorNear(out, expected, 0);

    Vector4 inPlace = v;
    MathRoutineTable.Vec4Transform(&inPlace, &inPlace, &OneToSixteen);
    ExpectVectorNear(inPlace, expected, 0);
}

TEST(Vec2TransformNormal, ReadsOnlyRows1And2) {
    const Vector4 expected = ReferenceTransform({2, -3, 0, 0}, OneToSixteen);
    const Vector2 v{2, -3};
    Vector2 out;
    EXPECT_EQ(MathRoutineTable.Vec2TransformNormal(&out, &v, &WithoutRows3And4), &out);
    EXPECT_EQ(out.x, expected.x);
    EXPECT_EQ(out.y, expected.y);

    Vector2 inPlace = v;
    MathRoutineTable.Vec2TransformNormal(&inPlace, &inPlace, &WithoutRows3And4);
    EXPECT_EQ(inPlace.x, expected.x);
    EXPECT_EQ(inPlace.y, expected.y);
}

TEST(Vec3TransformNormal, DoesNotReadRow4) {
    const Vector4 expected = ReferenceTransform({2, -3, 4, 0}, OneToSixteen);
    const Vector3 v{2, -3, 4};
    Vector3 out;
    EXPECT_EQ(MathRoutineTable.Vec3TransformNormal(&out, &v, &WithoutRow4), &out);
    ExpectVectorNear(out, {expected.x, expected.y, expected.z}, 0);

    Vector3 inPlace = v;
    MathRoutineTable.Vec3TransformNormal(&inPlace, &inPlace, &WithoutRow4);
    ExpectVectorNear(inPlace, {expected.x, expected.y, expected.z}, 0);
}
} // namespace
