// The routine table's start-up contents. The two entry points that dispatch through it
// are defined inline in math/vecmat.h.
#include "math/routine_table.h"

#include "math/portable_routines.h"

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
