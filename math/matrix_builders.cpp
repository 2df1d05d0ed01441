// The matrices that the scene builds from parameters: camera view, projection and
// rotation about the vertical axis. Each writes all sixteen elements of its output.
#include "math/lanes.h"
#include "math/vec3_dot.h"
#include "math/vecmat.h"

#include <math.h> // sincosf: glibc and the MinGW-w64 runtime both provide it

Matrix4* Mat4LookAtLH(Matrix4* out, const Vector3* eye, const Vector3* at, const Vector3* up) {
    Vector3 zAxis{at->x - eye->x, at->y - eye->y, at->z - eye->z};
    Vec3Normalize(&zAxis, &zAxis);
    Vector3 xAxis;
    Vec3Cross(&xAxis, up, &zAxis);
    Vec3Normalize(&xAxis, &xAxis);
    // Z and X are unit length (or zero) and perpendicular, so Y needs no normalising.
    Vector3 yAxis;
    Vec3Cross(&yAxis, &zAxis, &xAxis);

    // The eye's position in its own axes, negated: the translation to view space.
    const float moveX = -Vec3Dot(xAxis, *eye);
    const float moveY = -Vec3Dot(yAxis, *eye);
    const float moveZ = -Vec3Dot(zAxis, *eye);
    // clang-format off
    *out = Matrix4{
        xAxis.x, yAxis.x, zAxis.x, 0.0f,
        xAxis.y, yAxis.y, zAxis.y, 0.0f,
        xAxis.z, yAxis.z, zAxis.z, 0.0f,
        moveX,   moveY,   moveZ,   1.0f,
    };
    // clang-format on
    return out;
}

Matrix4* Mat4PerspectiveFovLH(Matrix4* out, float fovy, float aspect, float zn, float zf) {
    // The values with two uses each are kept in double, so every element is rounded just
    // once, when it is stored. The depth scale needs no trigonometry and is formed first,
    // so that its division runs while the sine and cosine are being evaluated.
    const double depthScale = double(zf) / (double(zf) - zn);
    const float halfAngle = fovy * 0.5f;
    float sinHalf;
    float cosHalf;
    sincosf(halfAngle, &sinHalf, &cosHalf);
    const double yScale = double(cosHalf) / sinHalf;
    // yScale / aspect as one division of the unrounded values, independent of yScale's:
    // the product of two floats is exact in double.
    const double xScale = double(cosHalf) / (double(sinHalf) * aspect);

    // clang-format off
    *out = Matrix4{
        float(xScale), 0.0f,          0.0f,                      0.0f,
        0.0f,          float(yScale), 0.0f,                      0.0f,
        0.0f,          0.0f,          float(depthScale),         1.0f,
        0.0f,          0.0f,          float(-(depthScale * zn)), 0.0f,
    };
    // clang-format on
    return out;
}

Matrix4* Mat4RotationY(Matrix4* out, float angle) {
    float sinA;
    float cosA;
    sincosf(angle, &sinA, &cosA);
    // Stored row by row in one piece each: the scene's product loads them right away.
    StoreLanes(&out->_11, Lanes{cosA, 0.0f, -sinA, 0.0f});
    StoreLanes(&out->_21, Lanes{0.0f, 1.0f, 0.0f, 0.0f});
    StoreLanes(&out->_31, Lanes{sinA, 0.0f, cosA, 0.0f});
    StoreLanes(&out->_41, Lanes{0.0f, 0.0f, 0.0f, 1.0f});
    return out;
}
