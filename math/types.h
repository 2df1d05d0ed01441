// The value types of the math library: a 4 x 4 matrix used with row vectors
// (v' = v M) and 2-, 3- and 4-component vectors, all of single-precision floats.
// They are plain aggregates with the memory layout Direct3D expects, so they can be
// handed to the device as they are.
#pragma once

// Elements are stored row by row: _23 is row 2, column 3 (the layout of D3DMATRIX).
struct Matrix4 {
    float _11, _12, _13, _14;
    float _21, _22, _23, _24;
    float _31, _32, _33, _34;
    float _41, _42, _43, _44;
};

struct Vector2 {
    float x, y;
};

// The layout of D3DVECTOR.
struct Vector3 {
    float x, y, z;
};

struct Vector4 {
    float x, y, z, w;
};

// No padding and no alignment beyond a float's: arrays of these types and the
// device's constant registers can be filled from them directly.
static_assert(sizeof(Matrix4) == 16 * sizeof(float) && alignof(Matrix4) == alignof(float));
static_assert(sizeof(Vector2) == 2 * sizeof(float) && alignof(Vector2) == alignof(float));
static_assert(sizeof(Vector3) == 3 * sizeof(float) && alignof(Vector3) == alignof(float));
static_assert(sizeof(Vector4) == 4 * sizeof(float) && alignof(Vector4) == alignof(float));
