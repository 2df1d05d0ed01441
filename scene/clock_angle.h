// The square's angle at a reading of the millisecond clock: one radian per second, taken
// straight from the clock, so it is neither reduced nor measured from the program's start.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

// The single-precision time factor 0.001, in radians per millisecond.
inline constexpr float RadiansPerMillisecond = std::bit_cast<float>(uint32_t{0x3A83126F});

// The count times RadiansPerMillisecond, rounded to single precision once. The count is
// unsigned, so a reading of 2^31 ms or more gives a positive angle.
//
// The exact product of a 32-bit count and a 24-bit significand takes up to 56 bits: more
// than a double holds, and long double is no wider than a double on some toolchains. So it
// is formed in integers: the factor is its significand times 2^-33, the count times the
// significand is exact in 64 bits, converting that integer to float is the one rounding
// (IEEE 754, to nearest, ties to even), and scaling by a power of two is exact here. That
// holds for every target the project builds: x86-64 converts in one instruction, and
// 32-bit x86 loads the integer into the x87 exactly (or calls the run-time's conversion)
// and rounds it once, when it becomes a float.
constexpr float AngleFromClock(uint32_t milliseconds) {
    constexpr uint64_t factorSignificand = 0x83126F;
    constexpr float factorScale = 0x1p-33f;
    static_assert(factorSignificand * factorScale == RadiansPerMillisecond);
    static_assert(std::numeric_limits<float>::is_iec559 &&
                  std::numeric_limits<float>::round_style == std::round_to_nearest);
    return static_cast<float>(milliseconds * factorSignificand) * factorScale;
}
