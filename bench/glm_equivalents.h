// What a glm user writes for each operation of the math library: the yardstick of the
// benchmarks, checked against the library by tests/bench/glm_equivalence_test.cpp.
//
// glm's matrices are column-major and act on column vectors, ours are row-major and act on
// row vectors: the same sixteen floats in memory are the same transform in both. So a
// Matrix4 converts to a glm::mat4 by copying its bytes, and the row-vector product a b,
// "a first, then b", is glm's b * a.
#pragma once

#include "math/types.h"

#define GLM_ENABLE_EXPERIMENTAL // eulerAngleY is in gtx
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace glm_equivalent {

static_assert(sizeof(glm::mat4) == sizeof(Matrix4));

inline glm::mat4 FromMatrix4(const Matrix4& m) {
    return glm::make_mat4(&m._11);
}

inline Matrix4 ToMatrix4(const glm::mat4& g) {
    Matrix4 m;
    std::memcpy(&m, glm::value_ptr(g), sizeof m);
    return m;
}

inline glm::vec3 FromVector3(const Vector3& v) {
    return {v.x, v.y, v.z};
}

inline glm::mat4 LookAtLH(const glm::vec3& eye, const glm::vec3& at, const glm::vec3& up) {
    return glm::lookAtLH(eye, at, up);
}

inline glm::mat4 PerspectiveFovLH(float fovy, float aspect, float zn, float zf) {
    return glm::perspectiveLH_ZO(fovy, aspect, zn, zf);
}

inline glm::mat4 RotationY(float angle) {
    return glm::eulerAngleY(angle);
}

// a first, then b.
inline glm::mat4 Multiply(const glm::mat4& a, const glm::mat4& b) {
    return b * a;
}

inline glm::mat4 Transpose(const glm::mat4& m) {
    return glm::transpose(m);
}

inline glm::vec3 Normalize(const glm::vec3& v) {
    return glm::normalize(v);
}

inline glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b) {
    return glm::cross(a, b);
}

inline float LengthSq(const glm::vec3& v) {
    return glm::dot(v, v);
}

inline glm::vec3 DivScalar(const glm::vec3& v, float s) {
    return v / s;
}

// glm's test is strict (|a - b| < epsilon) where ours includes the bounds.
inline bool NearlyEqual(float a, float b) {
    return glm::epsilonEqual(a, b, 1e-5f);
}

// The row vector (x, y, 0, 1) times m.
inline glm::vec4 Vec2Transform(const glm::vec2& v, const glm::mat4& m) {
    return m * glm::vec4(v, 0.0f, 1.0f);
}

inline glm::vec4 Vec3Transform(const glm::vec3& v, const glm::mat4& m) {
    return m * glm::vec4(v, 1.0f);
}

inline glm::vec4 Vec4Transform(const glm::vec4& v, const glm::mat4& m) {
    return m * v;
}

inline glm::vec2 Vec2TransformNormal(const glm::vec2& v, const glm::mat4& m) {
    return glm::mat2(m) * v;
}

inline glm::vec3 Vec3TransformNormal(const glm::vec3& v, const glm::mat4& m) {
    return glm::mat3(m) * v;
}

} // namespace glm_equivalent
