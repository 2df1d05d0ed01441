// The table of seven replaceable math routines. The matrix product and the
// normalisation are always called through it (see Mat4Multiply and Vec3Normalize), so
// a faster routine can be put in a slot without touching any caller. The table holds
// the portable routines from the start; nothing in the program changes it.
#pragma once

#include "math/types.h"

using Vec2TransformRoutine = Vector4*(Vector4* out, const Vector2* v, const Matrix4* m);
using Vec3TransformRoutine = Vector4*(Vector4* out, const Vector3* v, const Matrix4* m);
using Vec4TransformRoutine = Vector4*(Vector4* out, const Vector4* v, const Matrix4* m);
using Mat4MultiplyRoutine = Matrix4*(Matrix4* out, const Matrix4* a, const Matrix4* b);
using Vec2TransformNormalRoutine = Vector2*(Vector2* out, const Vector2* v, const Matrix4* m);
using Vec3TransformNormalRoutine = Vector3*(Vector3* out, const Vector3* v, const Matrix4* m);
using Vec3NormalizeRoutine = Vector3*(Vector3* out, const Vector3* in);

// The slots in their fixed order, 0 to 6.
struct MathRoutines {
    Vec2TransformRoutine* Vec2Transform;
    Vec3TransformRoutine* Vec3Transform;
    Vec4TransformRoutine* Vec4Transform;
    Mat4MultiplyRoutine* Mat4Multiply;
    Vec2TransformNormalRoutine* Vec2TransformNormal;
    Vec3TransformNormalRoutine* Vec3TransformNormal;
    Vec3NormalizeRoutine* Vec3Normalize;
};

extern MathRoutines MathRoutineTable;
