// Holds Mat4Transpose to the transpose both into a separate matrix and in place, where
// each element must be read before the one that takes its place is written.
#include "math/vecmat.h"
#include "tests/math/math_test_support.h"

#include <gtest/gtest.h>

namespace {
// clang-format off
const Matrix4 OneToSixteenTransposed{
    1, 5,  9, 13,
    2, 6, 10, 14,
    3, 7, 11, 15,
    4, 8, 12, 16,
};
// clang-format on

TEST(Mat4Transpose, SeparateOutput) {
    Matrix4 out{};
    EXPECT_EQ(Mat4Transpose(&out, &OneToSixteen), &out);
    ExpectMatrixNear(out, OneToSixteenTransposed, 0);
}

TEST(Mat4Transpose, InPlaceMatchesSeparateAndTwiceRestores) {
    // In place, a store made before its mirror element is read loses a value: writing 5 over the 2
    // leaves 5 in both places, so this comparison and the one after the second transpose would
    // both fail.
    Matrix4 m = OneToSixteen;
    EXPECT_EQ(Mat4Transpose(&m, &m), &m);
    ExpectMatrixNear(m, OneToSixteenTransposed, 0);
    Mat4Transpose(&m, &m);
    ExpectMatrixNear(m, OneToSixteen, 0);
}
} // namespace
