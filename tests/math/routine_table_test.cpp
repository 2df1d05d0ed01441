// MathRoutineTable: its slots in their fixed order, and the dispatch through it: the two
// entry points and the look-at builder reach whatever routine slots 3 and 6 hold, passing
// arguments and result unchanged.
#include "math/vecmat.h"
#include "tests/math/math_test_support.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <vector>

namespace {
struct MultiplyCall {
    Matrix4* out;
    const Matrix4* a;
    const Matrix4* b;
};
struct NormalizeCall {
    Vector3* out;
    const Vector3* in;
};

std::vector<MultiplyCall> multiplyCalls;
std::vector<NormalizeCall> normalizeCalls;
Matrix4 substituteResult;
Vector3 substituteVector;

// Stand-ins that record their arguments and return storage of their own, so a test
// can tell that the entry point hands back the routine's result.
Matrix4* RecordingMultiply(Matrix4* out, const Matrix4* a, const Matrix4* b) {
    multiplyCalls.push_back({out, a, b});
    return &substituteResult;
}

Vector3* RecordingNormalize(Vector3* out, const Vector3* in) {
    normalizeCalls.push_back({out, in});
    return &substituteVector;
}

class MathRoutineTableTest : public testing::Test {
protected:
    void SetUp() override {
        multiplyCalls.clear();
        normalizeCalls.clear();
    }
    void TearDown() override { MathRoutineTable = saved; }

    const MathRoutines saved = MathRoutineTable;
};

TEST_F(MathRoutineTableTest, Mat4MultiplyForwardsToSlot3) {
    MathRoutineTable.Mat4Multiply = RecordingMultiply;
    Matrix4 out;
    const Matrix4 a = Identity;
    const Matrix4 b = Identity;
    EXPECT_EQ(Mat4Multiply(&out, &a, &b), &substituteResult);
    ASSERT_EQ(multiplyCalls.size(), 1u);
    EXPECT_EQ(multiplyCalls[0].out, &out);
    EXPECT_EQ(multiplyCalls[0].a, &a);
    EXPECT_EQ(multiplyCalls[0].b, &b);

    MathRoutineTable = saved;
    EXPECT_EQ(Mat4Multiply(&out, &a, &b), &out);
    EXPECT_EQ(multiplyCalls.size(), 1u);
}

TEST_F(MathRoutineTableTest, Vec3NormalizeForwardsToSlot6) {
    MathRoutineTable.Vec3Normalize = RecordingNormalize;
    Vector3 out;
    const Vector3 in{2, 0, 0};
    EXPECT_EQ(Vec3Normalize(&out, &in), &substituteVector);
    ASSERT_EQ(normalizeCalls.size(), 1u);
    EXPECT_EQ(normalizeCalls[0].out, &out);
    EXPECT_EQ(normalizeCalls[0].in, &in);

    MathRoutineTable = saved;
    EXPECT_EQ(Vec3Normalize(&out, &in), &out);
    EXPECT_EQ(normalizeCalls.size(), 1u);
}

// The look-at builder normalises its Z and X axes in place through slot 6, so a
// replacement routine serves it too.
TEST_F(MathRoutineTableTest, LookAtNormalizesBothAxesInPlaceThroughSlot6) {
    MathRoutineTable.Vec3Normalize = RecordingNormalize;
    const Vector3 eye{0, 0, 0};
    const Vector3 at{0, 0, 1};
    const Vector3 up{0, 1, 0};
    Matrix4 out;
    Mat4LookAtLH(&out, &eye, &at, &up);
    ASSERT_EQ(normalizeCalls.size(), 2u);
    for (const NormalizeCall& call : normalizeCalls) {
        EXPECT_EQ(call.out, call.in);
    }
    EXPECT_NE(normalizeCalls[0].out, normalizeCalls[1].out);
}
// A replacement routine goes into the table by slot number, so each routine's address
// must lie at its slot: seven routine addresses, one after the other, nothing between.
TEST(MathRoutineTableLayout, EachRoutineLiesAtItsSlot) {
    struct Slot {
        const char* routine;
        size_t offset;
    };
    const Slot slots[] = {
        {"Vec2Transform", offsetof(MathRoutines, Vec2Transform)},
        {"Vec3Transform", offsetof(MathRoutines, Vec3Transform)},
        {"Vec4Transform", offsetof(MathRoutines, Vec4Transform)},
        {"Mat4Multiply", offsetof(MathRoutines, Mat4Multiply)},
        {"Vec2TransformNormal", offsetof(MathRoutines, Vec2TransformNormal)},
        {"Vec3TransformNormal", offsetof(MathRoutines, Vec3TransformNormal)},
        {"Vec3Normalize", offsetof(MathRoutines, Vec3Normalize)},
    };
    constexpr size_t slotSize = sizeof(Mat4MultiplyRoutine*);
    EXPECT_EQ(sizeof(MathRoutines), std::size(slots) * slotSize);
    for (size_t slot = 0; slot < std::size(slots); ++slot) {
        EXPECT_EQ(slots[slot].offset, slot * slotSize) << slots[slot].routine;
    }
}
} // namespace
