// The routines that MathRoutineTable holds from the start: plain C++ that runs on any
// processor. Only the table refers to them by name.
#pragma once

#include "math/types.h"

Vector4* Vec2TransformPortable(Vector4* out, const Vector2* v, const Matrix4* m);
Vector4* Vec3TransformPortable(Vector4* out, const Vector3* v, const Matrix4* m);
Vector4* Vec4TransformPortable(Vector4* out, const Vector4* v, const Matrix4* m);
Matrix4* Mat4MultiplyPortable(Matrix4* out, const Matrix4* a, const Matrix4* b);
Vector2* Vec2TransformNormalPortable(Vector2* out, const Vector2* v, const Matrix4* m);
Vector3* Vec3TransformNormalPortable(Vector3* out, const Vector3* v, const Matrix4* m);
Vector3* Vec3NormalizePortable(Vector3* out, const Vector3* in);
