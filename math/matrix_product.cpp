// The portable 4 x 4 matrix product. It picks its order of work from which arguments
// are the same matrix, so that an output that is also an input needs no copy, and works
// on a row or a column of four elements at a time.
#include "math/lanes.h"
#include "math/portable_routines.h"

namespace {

// Lane by lane, (v1·s1 + v3·s3) + (v2·s2 + v4·s4): the four terms of one element of the
// product, paired (1, 3) and (2, 4) and the pairs added last, the order of a four-lane
// horizontal sum. Every order of work below forms its elements with it, so the result
// does not depend on which arguments share storage.
Lanes PairedSum(Lanes v1, Lanes v2, Lanes v3, Lanes v4, Lanes s1, Lanes s2, Lanes s3,
                Lanes s4) {
    return (v1 * s1 + v3 * s3) + (v2 * s2 + v4 * s4);
}

// Lane k of v in all four lanes.
template <int k> Lanes BroadcastLane(Lanes v) {
    return __builtin_shufflevector(v, v, k, k, k, k);
}

// Row i of a times b, with b's rows in registers: the rows of b scaled by the elements
// of row i of a, which is loaded whole.
Lanes RowTimesMatrix(const float* aRow, Lanes b1, Lanes b2, Lanes b3, Lanes b4) {
    const Lanes row = LoadLanes(aRow);
    return PairedSum(b1, b2, b3, b4, BroadcastLane<0>(row), BroadcastLane<1>(row),
                     BroadcastLane<2>(row), BroadcastLane<3>(row));
}

// a times column j of b, with a's columns in registers: the columns of a scaled by the
// elements of column j of b.
Lanes MatrixTimesColumn(Lanes a1, Lanes a2, Lanes a3, Lanes a4, float b1j, float b2j, float b3j,
                        float b4j) {
    return PairedSum(a1, a2, a3, a4, Broadcast(b1j), Broadcast(b2j), Broadcast(b3j),
                     Broadcast(b4j));
}

// Row by row, with b's rows held in registers: row i of out is the rows of b scaled by
// the elements of row i of a. Each row of a is read before the same row of out is
// written, and later rows of a are not touched by it, so out may be a; and since all of
// b is in registers before the first row is written, out may be b as well.
void MultiplyRowByRow(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    const Lanes b1 = LoadLanes(&b._11);
    const Lanes b2 = LoadLanes(&b._21);
    const Lanes b3 = LoadLanes(&b._31);
    const Lanes b4 = LoadLanes(&b._41);
    StoreLanes(&out._11, RowTimesMatrix(&a._11, b1, b2, b3, b4));
    StoreLanes(&out._21, RowTimesMatrix(&a._21, b1, b2, b3, b4));
    StoreLanes(&out._31, RowTimesMatrix(&a._31, b1, b2, b3, b4));
    StoreLanes(&out._41, RowTimesMatrix(&a._41, b1, b2, b3, b4));
}

void StoreColumn(float& out1, float& out2, float& out3, float& out4, Lanes column) {
    out1 = column[0];
    out2 = column[1];
    out3 = column[2];
    out4 = column[3];
}

// Column by column, the mirror image, with a's columns held in registers: column j of
// out is the columns of a scaled by the elements of column j of b, which are read before
// that column of out is written. So out may be b (but not a).
void MultiplyColumnByColumn(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    const Lanes a1 = {a._11, a._21, a._31, a._41};
    const Lanes a2 = {a._12, a._22, a._32, a._42};
    const Lanes a3 = {a._13, a._23, a._33, a._43};
    const Lanes a4 = {a._14, a._24, a._34, a._44};
    StoreColumn(out._11, out._21, out._31, out._41,
                MatrixTimesColumn(a1, a2, a3, a4, b._11, b._21, b._31, b._41));
    StoreColumn(out._12, out._22, out._32, out._42,
                MatrixTimesColumn(a1, a2, a3, a4, b._12, b._22, b._32, b._42));
    StoreColumn(out._13, out._23, out._33, out._43,
                MatrixTimesColumn(a1, a2, a3, a4, b._13, b._23, b._33, b._43));
    StoreColumn(out._14, out._24, out._34, out._44,
                MatrixTimesColumn(a1, a2, a3, a4, b._14, b._24, b._34, b._44));
}

} // namespace

Matrix4* Mat4MultiplyPortable(Matrix4* out, const Matrix4* a, const Matrix4* b) {
    if (b != out) {
        MultiplyRowByRow(*out, *a, *b);
    } else if (a != out) {
        MultiplyColumnByColumn(*out, *a, *b);
    } else {
        // Squaring in place: every element of out needs all of b, so b must survive.
        const Matrix4 bCopy = *b;
        MultiplyRowByRow(*out, *a, bCopy);
    }
    return out;
}
