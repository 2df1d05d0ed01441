// The matrix transpose, which works in place as well as into a separate matrix.
#include "math/lanes.h"
#include "math/vecmat.h"

namespace {

// Moves the pair (i, j), (j, i) across the diagonal. Both elements are read before
// either is written, so out may be in.
void StoreSwappedPair(float& outIJ, float& outJI, float inIJ, float inJI) {
    outIJ = inJI;
    outJI = inIJ;
}

// In place the diagonal stays where it is: only the six pairs move.
void TransposeInPlace(Matrix4& m) {
    StoreSwappedPair(m._12, m._21, m._12, m._21);
    StoreSwappedPair(m._13, m._31, m._13, m._31);
    StoreSwappedPair(m._14, m._41, m._14, m._41);
    StoreSwappedPair(m._23, m._32, m._23, m._32);
    StoreSwappedPair(m._24, m._42, m._24, m._42);
    StoreSwappedPair(m._34, m._43, m._34, m._43);
}

// Into another matrix, row by row: the four rows of in are read whole, their columns
// formed by shuffling, and written whole as the rows of out.
void TransposeInto(Matrix4& out, const Matrix4& in) {
    const Lanes row1 = LoadLanes(&in._11);
    const Lanes row2 = LoadLanes(&in._21);
    const Lanes row3 = LoadLanes(&in._31);
    const Lanes row4 = LoadLanes(&in._41);
    // (_11, _21, _12, _22), (_31, _41, _32, _42), (_13, _23, _14, _24), (_33, _43, _34, _44)
    const Lanes low12 = __builtin_shufflevector(row1, row2, 0, 4, 1, 5);
    const Lanes low34 = __builtin_shufflevector(row3, row4, 0, 4, 1, 5);
    const Lanes high12 = __builtin_shufflevector(row1, row2, 2, 6, 3, 7);
    const Lanes high34 = __builtin_shufflevector(row3, row4, 2, 6, 3, 7);
    StoreLanes(&out._11, __builtin_shufflevector(low12, low34, 0, 1, 4, 5));
    StoreLanes(&out._21, __builtin_shufflevector(low12, low34, 2, 3, 6, 7));
    StoreLanes(&out._31, __builtin_shufflevector(high12, high34, 0, 1, 4, 5));
    StoreLanes(&out._41, __builtin_shufflevector(high12, high34, 2, 3, 6, 7));
}

} // namespace

Matrix4* Mat4Transpose(Matrix4* out, const Matrix4* in) {
    if (out == in) {
        TransposeInPlace(*out);
    } else {
        TransposeInto(*out, *in);
    }
    return out;
}
