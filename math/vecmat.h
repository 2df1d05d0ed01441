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
Matrix4* Mat4Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b);

// `out` may be `in`.
Matrix4* Mat4Transpose(Matrix4* out, const Matrix4* in);

// Unit vector in the direction of `in`, through the table's Vec3Normalize slot. A
// vector whose squared length is within 1e-5 of 1 is passed through unchanged (and
// left unwritten when `out` is `in`); one whose squared length is at most 1e-10, or
// NaN, becomes the zero vector. `out` may be `in`.
Vector3* Vec3Normalize(Vector3* out, const Vector3* in);

// out = a x b. `out` may be `a` or `b`.
Vector3* Vec3Cross(Vector3* out, const Vector3* a, const Vector3* b);

float Vec3LengthSq(const Vector3* v);

// v times the reciprocal of s: one division, three multiplications.
Vector3 Vec3DivScalar(const Vector3* v, float s);

// True when a - b lies within [-1e-5, 1e-5]; false when either is NaN.
bool FloatNearlyEqual(float a, float b);
