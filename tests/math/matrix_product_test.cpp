// Mat4Multiply: the product itself, its pairing of sums, and that every sharing of
// storage between output and inputs gives the same result as a separate output.
#include "math/vecmat.h"
#include "tests/math/math_test_support.h"

#include <gtest/gtest.h>

namespace {
class Mat4MultiplyTest : public testing::Test {
protected:
    // Small integers keep every product exact, so results can be compared for equality.
    // clang-format off
    const Matrix4 a{
         1,  2,  3,  4,
        -5,  6,  7,  8,
         9, 10, -11, 12,
        13, 14, 15, -16,
    };
    const Matrix4 b{
        2, 0, -1, 3,
        1, 4,  0, 2,
        0, 5,  3, 1,
        6, 1,  2, 0,
    };
    // clang-format on
};

TEST_F(Mat4MultiplyTest, SeparateOutputReceivesTheProduct) {
    Matrix4 out;
    EXPECT_EQ(Mat4Multiply(&out, &a, &b), &out);
    ExpectMatrixNear(out, ReferenceProduct(a, b), 0);
}

TEST_F(Mat4MultiplyTest, OutputMayBeEitherFactorOrBoth) {
    Matrix4 separate;
    Mat4Multiply(&separate, &a, &b);

    Matrix4 outIsA = a;
    EXPECT_EQ(Mat4Multiply(&outIsA, &outIsA, &b), &outIsA);
    ExpectMatrixNear(outIsA, separate, 0);

    Matrix4 outIsB = b;
    EXPECT_EQ(Mat4Multiply(&outIsB, &a, &outIsB), &outIsB);
    ExpectMatrixNear(outIsB, separate, 0);

    Matrix4 square;
    Mat4Multiply(&square, &a, &a);
    Matrix4 squaredInPlace = a;
    EXPECT_EQ(Mat4Multiply(&squaredInPlace, &squaredInPlace, &squaredInPlace), &squaredInPlace);
    ExpectMatrixNear(squaredInPlace, square, 0);
}

TEST_F(Mat4MultiplyTest, IdentityOnEitherSideKeepsTheOtherFactor) {
    const Matrix4 m{0.1f, -2.5f, 3e7f, 1e-8f, 4, 5, 6, 7, -0.0f, 9, 10, 11, 12, 13, 14, 15};
    Matrix4 out;
    ExpectMatrixNear(*Mat4Multiply(&out, &m, &Identity), m, 0);
    ExpectMatrixNear(*Mat4Multiply(&out, &Identity, &m), m, 0);
}

// Terms 1 and 3 are added first, then 2 and 4, then the two pairs: here the large
// terms cancel exactly. Summed from left to right in single precision, 1e8 + 1 would
// lose the 1 and the element would come out as 1.
TEST(Mat4MultiplyGrouping, PairsOneThreeAndTwoFourInEveryOrderOfWork) {
    // clang-format off
    const Matrix4 ones{
        1, 1, 1, 1,
        1, 1, 1, 1,
        1, 1, 1, 1,
        1, 1, 1, 1,
    };
    const Matrix4 cancelling{
         1e8f, 0, 0, 0,
         1,    0, 0, 0,
        -1e8f, 0, 0, 0,
         1,    0, 0, 0,
    };
    // clang-format on
    Matrix4 rowByRow;
    Mat4Multiply(&rowByRow, &ones, &cancelling);
    EXPECT_EQ(rowByRow._11, 2.0f);
    EXPECT_EQ(rowByRow._41, 2.0f);

    Matrix4 columnByColumn = cancelling;
    Mat4Multiply(&columnByColumn, &ones, &columnByColumn);
    EXPECT_EQ(columnByColumn._11, 2.0f);
    EXPECT_EQ(columnByColumn._41, 2.0f);
}
} // namespace
