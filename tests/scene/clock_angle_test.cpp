// The angle at a clock reading: the count times the float 0.001, rounded once. Checked at
// readings where rounding the count to a float first gives the neighbouring float, and
// swept against a rounding done in integers alone.
#include "scene/clock_angle.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>

namespace {

// The time factor's bits, 0x3A83126F, as significand x 2^exponent.
constexpr uint32_t FactorBits = 0x3A83126F;
constexpr uint64_t FactorSignificand = (FactorBits & 0x7FFFFF) | 0x800000;
constexpr int FactorExponent = int(FactorBits >> 23 & 0xFF) - 127 - 23;

// The exact product rounded to 24 significant bits, to nearest, ties to even, with nothing
// but integer arithmetic; the result converts to a float without rounding.
float ExactlyRoundedAngle(uint32_t milliseconds) {
    const uint64_t product = milliseconds * FactorSignificand;
    const int dropped = std::max(0, int(std::bit_width(product)) - 24);
    if (dropped == 0) {
        return std::ldexp(float(product), FactorExponent);
    }
    uint64_t kept = product >> dropped;
    const uint64_t rest = product & ((uint64_t{1} << dropped) - 1);
    const uint64_t half = uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && kept % 2 == 1)) {
        ++kept; // may reach 2^24, which a float still holds exactly
    }
    return std::ldexp(float(kept), FactorExponent + dropped);
}

// Equal to the last bit; a failure shows both values in full.
void ExpectAngle(uint32_t milliseconds, float actual, float expected) {
    EXPECT_EQ(actual, expected) << std::setprecision(12) << milliseconds << " ms gives "
                                << actual << ", expected " << expected;
}

struct Reading {
    uint32_t milliseconds;
    float angle; // rounded once
};

// clang-format off
// Each comment gives what rounding the count to a float first gives, then the exact value.
const Reading ReadingsWhereTheRoundingsDiffer[] = {
    {16'777'217,    16777.21875f},   // 2^24 + 1: not 16777.216796875; 16777.217796875047
    {33'554'434,    33554.4375f},    // not 33554.43359375; 33554.435593750095
    {86'400'005,    86400.0078125f}, // a day: not 86400.015625; 86400.00910378003
    {268'435'472,   268435.5f},      // not 268435.46875; 268435.48475000076
    {2'147'483'773, 2147484.0f},     // not 2147483.75; 2147483.875000006, just above a tie
    {2'800'150'242, 2800150.25f},    // not 2800150.5; 2800150.3749999995, below a tie that a
                                     // product rounded to double lands on
    {3'221'225'473, 3221225.75f},    // not 3221225.5; 3221225.626
    {4'294'966'547, 4294967.0f},     // not 4294966.5; 4294966.750999965
    {4'294'967'167, 4294967.5f},     // 2^32 - 129: not 4294967.0; 4294967.370999994
};
// clang-format on

TEST(AngleFromClock, IsTheProductRoundedOnceWhereRoundingTheCountFirstIsOff) {
    for (const Reading& r : ReadingsWhereTheRoundingsDiffer) {
        ExpectAngle(r.milliseconds, AngleFromClock(r.milliseconds), r.angle);
        ExpectAngle(r.milliseconds, ExactlyRoundedAngle(r.milliseconds), r.angle);
    }
}

TEST(AngleFromClock, MatchesTheIntegerRoundingAcrossTheClocksRange) {
    struct Window {
        uint32_t first;
        uint32_t count;
        uint32_t step;
    };
    const Window windows[] = {
        {0, 100'000, 1},                    // from start-up, where every count is exact
        {(1u << 24) - 50'000, 100'000, 1},  // where counts stop being exact floats
        {(1u << 31) - 50'000, 100'000, 1},  // the sign bit of a 32-bit count
        {0xFFFFFFFFu - 99'999, 100'000, 1}, // up to the wrap
        {12'345, 1'000'000, 4'093},         // across the whole range
    };
    int mismatches = 0;
    for (const Window& w : windows) {
        for (uint32_t i = 0; i < w.count && mismatches < 5; ++i) {
            const uint32_t t = w.first + i * w.step;
            const float angle = AngleFromClock(t);
            const float expected = ExactlyRoundedAngle(t);
            if (angle != expected) {
                ExpectAngle(t, angle, expected);
                ++mismatches;
            }
        }
    }
}

} // namespace
