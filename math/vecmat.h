// The math library: matrices and vectors in Direct3D's row-vector, left-handed
// convention, and the operations that build and combine the scene's matrices.
//
// Every operation takes its output first and returns it, so calls can be nested.
// Matrices and vectors are passed by address, scalars by value. An output may share
// storage with an input only where the operation says so. Nothing here allocates,
// keeps state or reports errors: degenerate input gives a defined result.
#pragma once

#include "math/routine_table.h"
#include "math/types.h"
#include "math/vec3_dot.h"

// View matrix of an eye at `eye` looking at `at`: the viewing direction becomes +z.
// `up` need be neither unit length nor perpendicular to it. When eye and at coincide
// every axis is zero. `out` must not share storage with `eye`.
Matrix4* Mat4LookAtLH(Matrix4* out, const Vector3* eye, const Vector3* at, const Vector3* up);

// Projection from a vertical field of view `fovy` (radians) and `aspect` (width over
// height) that maps view-space depth zn to 0 and zf to 1 after the division by w.
Matrix4* Mat4PerspectiveFovLH(Matrix4* out, float fovy, float aspect, float zn, float zf);

// Rotation about +y: a positive angle turns +x toward -z and +z toward +x.
Matrix4* Mat4RotationY(Matrix4* out, float angle);

// out = a b, through the table's Mat4Multiply slot. `out` may be `a`, `b` or both.
// Defined here so that a caller makes the one call through the table and no other.
inline Matrix4* Mat4Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b) {
    return MathRoutineTable.Mat4Multiply(out, a, b);
}

// `out` may be `in`.
Matrix4* Mat4Transpose(Matrix4* out, const Matrix4* in);

// Unit vector in the direction of `in`, through the table's Vec3Normalize slot. A
// vector whose squared length is within 1e-5 of 1 is passed through unchanged (and
// left unwritten when `out` is `in`); one whose squared length is at most 1e-10, or
// NaN, becomes the zero vector. `out` may be `in`. Defined here, like Mat4Multiply.
inline Vector3* Vec3Normalize(Vector3* out, const Vector3* in) {
    return MathRoutineTable.Vec3Normalize(out, in);
}

// The small vector operations are defined here, so that the builders above and the
// normalisation inline them.

// out = a x b. `out` may be `a` or `b`.
inline Vector3* Vec3Cross(Vector3* out, const Vector3* a, const Vector3* b) {
    // Formed in full before the store, because out may be a or b.
    *out = Vector3{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                   a->x * b->y - a->y * b->x};
    return out;
}

inline float Vec3LengthSq(const Vector3* v) {
    return Vec3Dot(*v, *v);
}

// v times the reciprocal of s: one division, three multiplications.
inline Vector3 Vec3DivScalar(const Vector3* v, float s) {
    const float reciprocal = 1.0f / s;
    return {v->x * reciprocal, v->y * reciprocal, v->z * reciprocal};
}

// True when a - b lies within [-1e-5, 1e-5]; false when either is NaN.
inline bool FloatNearlyEqual(float a, float b) {
    constexpr float tolerance = 1e-5f;
    // Both comparisons fail for a NaN difference, so NaN is never nearly equal.
    const float difference = a - b;
    return difference >= -tolerance && difference <= tolerance;
}
