// The portable vector-by-matrix transforms of the routine table (row vector on the
// left). Each forms its whole result before storing it, so out may share storage with
// v. None divides by w. Rows that the vector's missing components would multiply are
// not read at all: a point's absent z does not pick up row 3, a direction's absent w
// does not pick up row 4.
#include "math/portable_routines.h"

Vector4* Vec2TransformPortable(Vector4* out, const Vector2* v, const Matrix4* m) {
    const float x = v->x;
    const float y = v->y;
    *out = Vector4{x * m->_11 + y * m->_21 + m->_41, x * m->_12 + y * m->_22 + m->_42,
                   x * m->_13 + y * m->_23 + m->_43, x * m->_14 + y * m->_24 + m->_44};
    return out;
}

Vector4* Vec3TransformPortable(Vector4* out, const Vector3* v, const Matrix4* m) {
    const float x = v->x;
    const float y = v->y;
    const float z = v->z;
    *out = Vector4{x * m->_11 + y * m->_21 + z * m->_31 + m->_41,
                   x * m->_12 + y * m->_22 + z * m->_32 + m->_42,
                   x * m->_13 + y * m->_23 + z * m->_33 + m->_43,
                   x * m->_14 + y * m->_24 + z * m->_34 + m->_44};
    return out;
}

Vector4* Vec4TransformPortable(Vector4* out, const Vector4* v, const Matrix4* m) {
    const float x = v->x;
    const float y = v->y;
    const float z = v->z;
    const float w = v->w;
    *out = Vector4{x * m->_11 + y * m->_21 + z * m->_31 + w * m->_41,
                   x * m->_12 + y * m->_22 + z * m->_32 + w * m->_42,
                   x * m->_13 + y * m->_23 + z * m->_33 + w * m->_43,
                   x * m->_14 + y * m->_24 + z * m->_34 + w * m->_44};
    return out;
}

Vector2* Vec2TransformNormalPortable(Vector2* out, const Vector2* v, const Matrix4* m) {
    const float x = v->x;
    const float y = v->y;
    *out = Vector2{x * m->_11 + y * m->_21, x * m->_12 + y * m->_22};
    return out;
}

Vector3* Vec3TransformNormalPortable(Vector3* out, const Vector3* v, const Matrix4* m) {
    const float x = v->x;
    const float y = v->y;
    const float z = v->z;
    *out = Vector3{x * m->_11 + y * m->_21 + z * m->_31, x * m->_12 + y * m->_22 + z * m->_32,
                   x * m->_13 + y * m->_23 + z * m->_33};
    return out;
}
