// The dot product of two Vector3s, shared by the squared length and the look-at
// matrix so that both sum in the same order.
#pragma once

#include "math/types.h"

inline float Vec3Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
