// Operations on single Vector3s: length, scaling, cross product and normalisation.
#include "math/portable_routines.h"
#include "math/vec3_dot.h"
#include "math/vecmat.h"

#include <cmath>

namespace {
// Squared lengths at or below this are treated as zero: about 1e-5 in length.
constexpr float MinNormalizableLengthSq = 1e-10f;
} // namespace

float Vec3LengthSq(const Vector3* v) {
    return Vec3Dot(*v, *v);
}

Vector3 Vec3DivScalar(const Vector3* v, float s) {
    const float reciprocal = 1.0f / s;
    return {v->x * reciprocal, v->y * reciprocal, v->z * reciprocal};
}

Vector3* Vec3Cross(Vector3* out, const Vector3* a, const Vector3* b) {
    // Formed in full before the store, because out may be a or b.
    *out = Vector3{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                   a->x * b->y - a->y * b->x};
    return out;
}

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
