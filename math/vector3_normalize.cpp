// The portable normalisation of a Vector3, the routine of the table's Vec3Normalize slot.
#include "math/portable_routines.h"
#include "math/vecmat.h"

#include <cmath>

namespace {
// Squared lengths at or below this are treated as zero: about 1e-5 in length.
constexpr float MinNormalizableLengthSq = 1e-10f;
} // namespace

Vector3* Vec3NormalizePortable(Vector3* out, const Vector3* in) {
    const float lengthSq = Vec3LengthSq(in);
    if (FloatNearlyEqual(lengthSq, 1.0f)) {
        // Already unit length for every purpose here: no square root, no division,
        // and in place not even a store.
        if (out != in) {
            *out = *in;
        }
        return out;
    }
    // Written so that a NaN squared length also takes the zero branch.
    if (lengthSq > MinNormalizableLengthSq) {
        const float length = std::sqrt(lengthSq);
        *out = Vec3DivScalar(in, length);
        return out;
    }
    *out = Vector3{0.0f, 0.0f, 0.0f};
    return out;
}
