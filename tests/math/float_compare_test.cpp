// FloatNearlyEqual: both bounds of the tolerance count as equal, NaN never does.
#include "math/vecmat.h"
#include "tests/math/math_test_support.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
struct NearlyEqualCase {
    float a;
    float b;
    bool expected;
};

TEST(FloatNearlyEqual, ToleranceBoundsAndNaN) {
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Differences against 0 are exact, so 1e-5f hits the bound itself, from either side and in
    // either argument order. Near 1 floats lie about 1.2e-7 apart, so 8e-6 and 1.2e-5 stay clear
    // of the bound after rounding.
    const NearlyEqualCase cases[] = {
        {1.0f, 1.0f, true},         {1e-5f, 0.0f, true},
        {0.0f, 1e-5f, true},        {-1e-5f, 0.0f, true},
        {2e-5f, 0.0f, false},       {0.0f, 2e-5f, false},
        {1.0f + 8e-6f, 1.0f, true}, {1.0f + 1.2e-5f, 1.0f, false},
        {NaN, 0.0f, false},         {0.0f, NaN, false},
        {NaN, NaN, false},          {Infinity, Infinity, false}, // the difference is NaN
    };
    for (const NearlyEqualCase& c : cases) {
        // The cases have no names, so a failure is identified by its operands.
        SCOPED_TRACE(testing::Message() << "a = " << c.a << ", b = " << c.b);
        EXPECT_EQ(FloatNearlyEqual(c.a, c.b), c.expected);
    }
}
} // namespace
