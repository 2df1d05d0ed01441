// Windows build only: proves at compile time that Matrix4 and Vector3 have exactly the
// layout of Direct3D's D3DMATRIX and D3DVECTOR, so they can be handed to the device.
// It produces no code; the rest of the library never sees a platform header.
#include "math/types.h"

#include <cstddef>
#include <d3d8.h>

#define LUMWICK_SAME_OFFSET(ours, theirs, field)                                               \
    static_assert(offsetof(ours, field) == offsetof(theirs, field), #field " is misplaced")

static_assert(sizeof(Matrix4) == sizeof(D3DMATRIX));
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _11);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _12);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _13);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _14);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _21);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _22);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _23);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _24);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _31);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _32);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _33);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _34);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _41);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _42);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _43);
LUMWICK_SAME_OFFSET(Matrix4, D3DMATRIX, _44);

static_assert(sizeof(Vector3) == sizeof(D3DVECTOR));
LUMWICK_SAME_OFFSET(Vector3, D3DVECTOR, x);
LUMWICK_SAME_OFFSET(Vector3, D3DVECTOR, y);
LUMWICK_SAME_OFFSET(Vector3, D3DVECTOR, z);
