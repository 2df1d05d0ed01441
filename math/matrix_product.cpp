// The portable 4 x 4 matrix product. It picks its order of work from which arguments
// are the same matrix, so that an output that is also an input needs no copy.
#include "math/portable_routines.h"

namespace {
// One element of the product: row (a1..a4) with column (b1..b4). The products are
// paired (1, 3) and (2, 4) and the pairs added last, the order of a four-lane
// horizontal sum. Every order of work below uses this one formula, so the result does
// not depend on which arguments share storage.
float PairedDot(float a1, float a2, float a3, float a4, float b1, float b2, float b3,
                float b4) {
    return (a1 * b1 + a3 * b3) + (a2 * b2 + a4 * b4);
}

// Row (a1..a4) of a times b into one row of out. The row of a arrives by value and all
// four results are formed before the first store, so out's row may be that row of a.
void StoreRowTimesMatrix(float& out1, float& out2, float& out3, float& out4, float a1, float a2,
                         float a3, float a4, const Matrix4& b) {
    const float p1 = PairedDot(a1, a2, a3, a4, b._11, b._21, b._31, b._41);
    const float p2 = PairedDot(a1, a2, a3, a4, b._12, b._22, b._32, b._42);
    const float p3 = PairedDot(a1, a2, a3, a4, b._13, b._23, b._33, b._43);
    const float p4 = PairedDot(a1, a2, a3, a4, b._14, b._24, b._34, b._44);
    out1 = p1;
    out2 = p2;
    out3 = p3;
    out4 = p4;
}

// a times column (b1..b4) into one column of out; the column of b arrives by value, so
// out's column may be that column of b.
void StoreMatrixTimesColumn(float& out1, float& out2, float& out3, float& out4,
                            const Matrix4& a, float b1, float b2, float b3, float b4) {
    const float p1 = PairedDot(a._11, a._12, a._13, a._14, b1, b2, b3, b4);
    const float p2 = PairedDot(a._21, a._22, a._23, a._24, b1, b2, b3, b4);
    const float p3 = PairedDot(a._31, a._32, a._33, a._34, b1, b2, b3, b4);
    const float p4 = PairedDot(a._41, a._42, a._43, a._44, b1, b2, b3, b4);
    out1 = p1;
    out2 = p2;
    out3 = p3;
    out4 = p4;
}

// Row by row: a row of a is read before the same row of out is written, and later rows
// of a are not touched by it, so out may be a (but not b).
void MultiplyRowByRow(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    StoreRowTimesMatrix(out._11, out._12, out._13, out._14, a._11, a._12, a._13, a._14, b);
    StoreRowTimesMatrix(out._21, out._22, out._23, out._24, a._21, a._22, a._23, a._24, b);
    StoreRowTimesMatrix(out._31, out._32, out._33, out._34, a._31, a._32, a._33, a._34, b);
    StoreRowTimesMatrix(out._41, out._42, out._43, out._44, a._41, a._42, a._43, a._44, b);
}

// Column by column, the mirror image: out may be b (but not a).
void MultiplyColumnByColumn(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    StoreMatrixTimesColumn(out._11, out._21, out._31, out._41, a, b._11, b._21, b._31, b._41);
    StoreMatrixTimesColumn(out._12, out._22, out._32, out._42, a, b._12, b._22, b._32, b._42);
    StoreMatrixTimesColumn(out._13, out._23, out._33, out._43, a, b._13, b._23, b._33, b._43);
    StoreMatrixTimesColumn(out._14, out._24, out._34, out._44, a, b._14, b._24, b._34, b._44);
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
