// Helpers for the math tests: element-wise matrix comparison and a reference
// row-vector product computed in double, independent of the library's code.
#pragma once

#include "math/types.h"

#include <algorithm>
#include <array>
#include <gmock/gmock.h>
#include <initializer_list>
#include <limits>

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// clang-format off
inline constexpr Matrix4 Identity{
    1, 0, 0, 0,
    0, 1, 0, 0,
    0, 0, 1, 0,
    0, 0, 0, 1,
};

// Every element different, so any misplaced one shows.
inline constexpr Matrix4 OneToSixteen{
     1,  2,  3,  4,
     5,  6,  7,  8,
     9, 10, 11, 12,
    13, 14, 15, 16,
};
// clang-format on

inline std::array<float, 16> Elements(const Matrix4& m) {
    return {m._11, m._12, m._13, m._14, m._21, m._22, m._23, m._24,
            m._31, m._32, m._33, m._34, m._41, m._42, m._43, m._44};
}

inline Matrix4 FromElements(const std::array<float, 16>& e) {
    return {e[0], e[1], e[2],  e[3],  e[4],  e[5],  e[6],  e[7],
            e[8], e[9], e[10], e[11], e[12], e[13], e[14], e[15]};
}

// m with the given rows (1 to 4) filled with NaN, which spreads into any result that
// uses them.
inline Matrix4 WithNaNRows(const Matrix4& m, std::initializer_list<int> rows) {
    std::array<float, 16> e = Elements(m);
    for (const int row : rows) {
        std::fill_n(e.begin() + 4 * (row - 1), 4, NaN);
    }
    return FromElements(e);
}

// Element by element, within `tolerance` (0 asks for equal values; NaN never matches).
inline void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance) {
    EXPECT_THAT(Elements(actual),
                testing::Pointwise(testing::FloatNear(tolerance), Elements(expected)));
}

inline void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectVectorNear(const Vector4& actual, const Vector4& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline Vector4 Row(const Matrix4& m, int row) {
    const std::array<float, 16> e = Elements(m);
    const int first = 4 * (row - 1);
    return {e[first], e[first + 1], e[first + 2], e[first + 3]};
}

// v m for a row vector, in double and by the textbook sum.
inline Vector4 ReferenceTransform(const Vector4& v, const Matrix4& m) {
    const std::array<float, 16> e = Elements(m);
    const double row[4] = {v.x, v.y, v.z, v.w};
    double result[4] = {};
    for (int column = 0; column < 4; ++column) {
        for (int k = 0; k < 4; ++k) {
            result[column] += row[k] * e[4 * k + column];
        }
    }
    return {float(result[0]), float(result[1]), float(result[2]), float(result[3])};
}

// a b, row by row through ReferenceTransform.
inline Matrix4 ReferenceProduct(const Matrix4& a, const Matrix4& b) {
    std::array<float, 16> e;
    for (int row = 1; row <= 4; ++row) {
        const Vector4 r = ReferenceTransform(Row(a, row), b);
        const int first = 4 * (row - 1);
        e[first] = r.x;
        e[first + 1] = r.y;
        e[first + 2] = r.z;
        e[first + 3] = r.w;
    }
    return FromElements(e);
}
