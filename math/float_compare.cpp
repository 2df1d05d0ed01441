// Tolerant comparison of floats, for values that rounding keeps from being exact.
#include "math/vecmat.h"

namespace {
constexpr float Tolerance = 1e-5f;
}

bool FloatNearlyEqual(float a, float b) {
    // Both comparisons fail for a NaN difference, so NaN is never nearly equal.
    const float difference = a - b;
    return difference >= -Tolerance && difference <= Tolerance;
}
