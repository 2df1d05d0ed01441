// The portable vector-by-matrix transforms of the routine table (row vector on the
// left). A transform is a sum of the matrix's rows scaled by the vector's components,
// formed lane by lane, left to right. Each reads all of v before it stores its result,
// so out may share storage with v. None divides by w. Rows that the vector's missing
// components would multiply are not read at all: a point's absent z does not pick up
// row 3, a direction's absent w does not pick up row 4.
#include "math/lanes.h"
#include "math/portable_routines.h"

namespace {

Lanes Row(const Matrix4* m, int row) {
    return LoadLanes(&m->_11 + 4 * (row - 1));
}

// The first n lanes into out, n floats at first.
void StoreFirst(float* first, Lanes lanes, size_t n) {
    std::memcpy(first, &lanes, n * sizeof(float));
}

// x·row1 + y·row2, the part every transform shares.
Lanes PlaneSum(const Matrix4* m, float x, float y) {
    return Broadcast(x) * Row(m, 1) + Broadcast(y) * Row(m, 2);
}

} // namespace

Vector4* Vec2TransformPortable(Vector4* out, const Vector2* v, const Matrix4* m) {
    StoreFirst(&out->x, PlaneSum(m, v->x, v->y) + Row(m, 4), 4);
    return out;
}

Vector4* Vec3TransformPortable(Vector4* out, const Vector3* v, const Matrix4* m) {
    StoreFirst(&out->x, PlaneSum(m, v->x, v->y) + Broadcast(v->z) * Row(m, 3) + Row(m, 4), 4);
    return out;
}

Vector4* Vec4TransformPortable(Vector4* out, const Vector4* v, const Matrix4* m) {
    StoreFirst(
        &out->x,
        PlaneSum(m, v->x, v->y) + Broadcast(v->z) * Row(m, 3) + Broadcast(v->w) * Row(m, 4), 4);
    return out;
}

Vector2* Vec2TransformNormalPortable(Vector2* out, const Vector2* v, const Matrix4* m) {
    StoreFirst(&out->x, PlaneSum(m, v->x, v->y), 2);
    return out;
}

Vector3* Vec3TransformNormalPortable(Vector3* out, const Vector3* v, const Matrix4* m) {
    StoreFirst(&out->x, PlaneSum(m, v->x, v->y) + Broadcast(v->z) * Row(m, 3), 3);
    return out;
}
