// The routine table's start-up contents and the two entry points that dispatch
// through it.
#include "math/routine_table.h"

#include "math/portable_routines.h"
#include "math/vecmat.h"

// constinit: the table is complete before any code runs, so even other globals'
// initialisers may use the math library.
constinit MathRoutines MathRoutineTable = {
    .Vec2Transform = Vec2TransformPortable,
    .Vec3Transform = Vec3TransformPortable,
    .Vec4Transform = Vec4TransformPortable,
    .Mat4Multiply = Mat4MultiplyPortable,
    .Vec2TransformNormal = Vec2TransformNormalPortable,
    .Vec3TransformNormal = Vec3TransformNormalPortable,
    .Vec3Normalize = Vec3NormalizePortable,
};

Matrix4* Mat4Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b) {
    return MathRoutineTable.Mat4Multiply(out, a, b);
}

Vector3* Vec3Normalize(Vector3* out, const Vector3* in) {
    return MathRoutineTable.Vec3Normalize(out, in);
}
