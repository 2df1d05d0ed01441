// Vec3Normalize's three regimes (pass-through, rescaling, zero) and the cross product,
// each with separate and shared storage for the output.
#include "math/vecmat.h"
#include "tests/math/math_test_support.h"
#include "tests/math/read_only_memory.h"

#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {
struct NormalizeCase {
    const char* name;
    Vector3 in;
    Vector3 expected;
    float tolerance; // 0: exactly, as for a vector passed through unchanged
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

const NormalizeCase NormalizeCases[] = {
    {"UnitX", {1, 0, 0}, {1, 0, 0}, 0},
    {"Length1Plus4e_6CountsAsUnit", {1 + 4e-6f, 0, 0}, {1 + 4e-6f, 0, 0}, 0},
    {"Length1Plus6e_6IsRescaled", {1 + 6e-6f, 0, 0}, {1, 0, 0}, 1e-6f},
    {"LengthTwo", {2, 0, 0}, {1, 0, 0}, 1e-6f},
    {"ThreeFourFive", {0, 3, 4}, {0, 0.6f, 0.8f}, 1e-6f},
    {"ShortButAboveThreshold", {0.001f, 0, 0}, {1, 0, 0}, 1e-6f},
    {"SquaredLengthJustAboveThreshold", {-1.1e-5f, 0, 0}, {-1, 0, 0}, 1e-6f},
    {"SquaredLengthJustBelowThreshold", {0, 9e-6f, 0}, {0, 0, 0}, 0},
    // The thresholds themselves (ThresholdCasesSitWhereTheirNamesSay): a squared length of
    // exactly 1e-10 is zero, the float after it is not; of the squared lengths next to 1,
    // the last within 1e-5 of it passes through, the first beyond is rescaled.
    {"SquaredLengthExactlyAtThreshold", {1e-5f, 3e-9f, 0}, {0, 0, 0}, 0},
    {"SquaredLengthOneStepAboveThreshold", {1e-5f, 4e-9f, 0}, {1, 4e-4f, 0}, 1e-6f},
    {"SquaredLengthLastStepWithinUnitTolerance",
     {1.0000049f, 3.5e-4f, 0},
     {1.0000049f, 3.5e-4f, 0},
     0},
    {"SquaredLengthFirstStepBeyondUnitTolerance", {1.000005f, 0, 0}, {1, 0, 0}, 1e-6f},
    {"Length1e_6", {1e-6f, 0, 0}, {0, 0, 0}, 0},
    {"NegativeTiny", {-1e-6f, 0, -1e-7f}, {0, 0, 0}, 0},
    {"Zero", {0, 0, 0}, {0, 0, 0}, 0},
    {"NaNComponent", {0, NaN, 1}, {0, 0, 0}, 0},
};

class Vec3NormalizeCases : public testing::TestWithParam<NormalizeCase> {};

TEST_P(Vec3NormalizeCases, SeparateAndInPlaceAgree) {
    const NormalizeCase& c = GetParam();
    Vector3 separate{NaN, NaN, NaN};
    EXPECT_EQ(Vec3Normalize(&separate, &c.in), &separate);
    ExpectVectorNear(separate, c.expected, c.tolerance);

    Vector3 inPlace = c.in;
    EXPECT_EQ(Vec3Normalize(&inPlace, &inPlace), &inPlace);
    ExpectVectorNear(inPlace, separate, 0);
    if (c.expected.x == 0 && c.expected.y == 0 && c.expected.z == 0) {
        // The zero vector is made of positive zeros, whatever the input's signs.
        EXPECT_FALSE(std::signbit(separate.x) || std::signbit(separate.y) ||
                     std::signbit(separate.z));
    }
}

INSTANTIATE_TEST_SUITE_P(Vec3Normalize, Vec3NormalizeCases, testing::ValuesIn(NormalizeCases),
                         [](const testing::TestParamInfo<NormalizeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Vec3Normalize, ThresholdCasesSitWhereTheirNamesSay) {
    const auto lengthSq = [](const char* name) {
        for (const NormalizeCase& c : NormalizeCases) {
            if (std::string(c.name) == name) {
                return Vec3LengthSq(&c.in);
            }
        }
        return NaN;
    };
    EXPECT_EQ(lengthSq("SquaredLengthExactlyAtThreshold"), 1e-10f);
    EXPECT_EQ(lengthSq("SquaredLengthOneStepAboveThreshold"), std::nextafter(1e-10f, 1.0f));
    const float lastWithin = lengthSq("SquaredLengthLastStepWithinUnitTolerance");
    EXPECT_LE(lastWithin - 1.0f, 1e-5f);
    EXPECT_GT(std::nextafter(lastWithin, 2.0f) - 1.0f, 1e-5f);
    EXPECT_EQ(lengthSq("SquaredLengthFirstStepBeyondUnitTolerance"),
              std::nextafter(lastWithin, 2.0f));
}

TEST(Vec3Normalize, UnitVectorInPlaceIsNotWritten) {
    // Stores into the read-only copy would fault. The second vector's squared length is
    // about 1 + 4.8e-6, inside the tolerance.
    for (const Vector3 unit : {Vector3{1, 0, 0}, Vector3{0, 0.6f, 0.8f + 3e-6f}}) {
        const ReadOnlyValue<Vector3> readOnly(unit);
        Vector3* v = readOnly.Get();
        EXPECT_EQ(Vec3Normalize(v, v), v);
        ExpectVectorNear(*v, unit, 0);
    }
}

TEST(Vec3Normalize, TooShortVectorsAreNotDividedBy) {
    for (const Vector3 tiny : {Vector3{0, 0, 0}, Vector3{1e-6f, -1e-6f, 0}}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        Vector3 out;
        Vec3Normalize(&out, &tiny);
        EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    }
}

struct CrossCase {
    Vector3 a;
    Vector3 b;
    Vector3 expected;
};

TEST(Vec3Cross, SeparateAndSharedOutputs) {
    const CrossCase cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const CrossCase& c : cases) {
        Vector3 separate;
        EXPECT_EQ(Vec3Cross(&separate, &c.a, &c.b), &separate);
        ExpectVectorNear(separate, c.expected, 0);

        Vector3 outIsA = c.a;
        Vec3Cross(&outIsA, &outIsA, &c.b);
        ExpectVectorNear(outIsA, c.expected, 0);

        Vector3 outIsB = c.b;
        Vec3Cross(&outIsB, &c.a, &outIsB);
        ExpectVectorNear(outIsB, c.expected, 0);
    }
}
} // namespace
