// The matrix transpose, which works in place as well as into a separate matrix.
#include "math/vecmat.h"

namespace {
// Moves the pair (i, j), (j, i) across the diagonal. Both elements are read before
// either is written, so out may be in.
void StoreSwappedPair(float& outIJ, float& outJI, float inIJ, float inJI) {
    outIJ = inJI;
    outJI = inIJ;
}
} // namespace

Matrix4* Mat4Transpose(Matrix4* out, const Matrix4* in) {
    StoreSwappedPair(out->_12, out->_21, in->_12, in->_21);
    StoreSwappedPair(out->_13, out->_31, in->_13, in->_31);
    StoreSwappedPair(out->_14, out->_41, in->_14, in->_41);
    StoreSwappedPair(out->_23, out->_32, in->_23, in->_32);
    StoreSwappedPair(out->_24, out->_42, in->_24, in->_42);
    StoreSwappedPair(out->_34, out->_43, in->_34, in->_43);
    // The diagonal stays where it is: in place there is nothing to move.
    if (out != in) {
        out->_11 = in->_11;
        out->_22 = in->_22;
        out->_33 = in->_33;
        out->_44 = in->_44;
    }
    return out;
}
