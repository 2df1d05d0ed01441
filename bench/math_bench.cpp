// One benchmark per operation of the math library, each beside the same work done with
// glm. Inputs pass through DoNotOptimize before every call and results after it, so that
// glm's inline code is computed afresh each time just as the library's calls are.
#include "bench/comparison.h"
#include "bench/glm_equivalents.h"
#include "bench/scene_values.h"
#include "math/vecmat.h"

namespace {

using benchmark::DoNotOptimize;
namespace sv = scene_values;
namespace ge = glm_equivalent;

// The scene's matrices, the factors of its per-frame products.
struct SceneMatrices {
    Matrix4 world;
    Matrix4 view;
    Matrix4 projection;
    // The library itself builds all three, from the scene's values. The glm benchmarks convert
    // these results instead of building their own, so both sides of a pair start from the same
    // floats.
    SceneMatrices() {
        Mat4RotationY(&world, sv::Angle);
        Mat4LookAtLH(&view, &sv::Eye, &sv::At, &sv::Up);
        Mat4PerspectiveFovLH(&projection, sv::FieldOfViewY, sv::AspectRatio, sv::NearPlane,
                             sv::FarPlane);
    }
};

// The look-at's first axis before normalising: not of unit length.
constexpr Vector3 Direction{0.0f, -1.0f, 4.0f};
// 0.36 + 0.64 = 1, so the length is already one; it feeds the separate "Vec3Normalize (unit)"
// pair.
constexpr Vector3 UnitDirection{0.0f, 0.6f, 0.8f};
// Serves both two-component transforms: as a point, where the translation counts, and as a normal,
// where it does not.
constexpr Vector2 Point2{0.5f, -0.25f};
// With w = 1 the translation row of the matrix is added in full.
constexpr Vector4 Point4{0.5f, -0.25f, 0.75f, 1.0f};

void LookAtLumwick(benchmark::State& state) {
    // Copies that are not const: DoNotOptimize on a modifiable variable makes the compiler assume
    // that its value may have changed, so nothing computed from it can be carried over to the next
    // iteration.
    Vector3 eye = sv::Eye, at = sv::At, up = sv::Up;
    Matrix4 out;
    for (auto _ : state) {
        DoNotOptimize(eye), DoNotOptimize(at), DoNotOptimize(up);
        Mat4LookAtLH(&out, &eye, &at, &up);
        DoNotOptimize(out);
    }
}
void LookAtGlm(benchmark::State& state) {
    // Converted ahead of the loop. Google Benchmark starts its clock when the loop begins, so the
    // conversion is not part of glm's time.
    glm::vec3 eye = ge::FromVector3(sv::Eye), at = ge::FromVector3(sv::At),
              up = ge::FromVector3(sv::Up);
    for (auto _ : state) {
        DoNotOptimize(eye), DoNotOptimize(at), DoNotOptimize(up);
        glm::mat4 out = ge::LookAtLH(eye, at, up);
        DoNotOptimize(out);
    }
}

void PerspectiveLumwick(benchmark::State& state) {
    // Four separate variables, so that each one is hidden from the compiler; with a known field of
    // view the tangent could be worked out at compile time.
    float fovy = sv::FieldOfViewY, aspect = sv::AspectRatio, zn = sv::NearPlane,
          zf = sv::FarPlane;
    Matrix4 out;
    for (auto _ : state) {
        DoNotOptimize(fovy), DoNotOptimize(aspect), DoNotOptimize(zn), DoNotOptimize(zf);
        Mat4PerspectiveFovLH(&out, fovy, aspect, zn, zf);
        DoNotOptimize(out);
    }
}
void PerspectiveGlm(benchmark::State& state) {
    float fovy = sv::FieldOfViewY, aspect = sv::AspectRatio, zn = sv::NearPlane,
          zf = sv::FarPlane;
    for (auto _ : state) {
        DoNotOptimize(fovy), DoNotOptimize(aspect), DoNotOptimize(zn), DoNotOptimize(zf);
        glm::mat4 out = ge::PerspectiveFovLH(fovy, aspect, zn, zf);
        DoNotOptimize(out);
    }
}

void RotationYLumwick(benchmark::State& state) {
    float angle = sv::Angle;
    Matrix4 out;
    for (auto _ : state) {
        DoNotOptimize(angle);
        Mat4RotationY(&out, angle);
        DoNotOptimize(out);
    }
}
// The peer is eulerAngleY, which fills the matrix from one sine and one cosine, and not glm's
// general rotation about any axis, which would do more work than the library's function has to.
void RotationYGlm(benchmark::State& state) {
    float angle = sv::Angle;
    for (auto _ : state) {
        DoNotOptimize(angle);
        glm::mat4 out = ge::RotationY(angle);
        DoNotOptimize(out);
    }
}

void MultiplyLumwick(benchmark::State& state) {
    // Built before the timed loop; the loop works on copies, because the members of a const object
    // cannot be handed over as changeable.
    const SceneMatrices scene;
    Matrix4 a = scene.world, b = scene.view, out;
    for (auto _ : state) {
        DoNotOptimize(a), DoNotOptimize(b);
        Mat4Multiply(&out, &a, &b);
        DoNotOptimize(out);
    }
}
void MultiplyGlm(benchmark::State& state) {
    const SceneMatrices scene;
    // The bytes are copied unchanged, and Multiply swaps the operands, so this yields the same
    // "world, then view" product as the library's side.
    glm::mat4 a = ge::FromMatrix4(scene.world), b = ge::FromMatrix4(scene.view);
    for (auto _ : state) {
        DoNotOptimize(a), DoNotOptimize(b);
        glm::mat4 out = ge::Multiply(a, b);
        DoNotOptimize(out);
    }
}

void TransposeLumwick(benchmark::State& state) {
    // The temporary lives until the view has been copied out of it, so no reference to it is left
    // behind.
    Matrix4 in = SceneMatrices().view, out;
    for (auto _ : state) {
        DoNotOptimize(in);
        Mat4Transpose(&out, &in);
        DoNotOptimize(out);
    }
}
void TransposeGlm(benchmark::State& state) {
    glm::mat4 in = ge::FromMatrix4(SceneMatrices().view);
    for (auto _ : state) {
        DoNotOptimize(in);
        glm::mat4 out = ge::Transpose(in);
        DoNotOptimize(out);
    }
}

// The input is a template argument, so each instance keeps the plain signature that Compare takes.
// A reference argument must name an object with static storage, which is why the vectors are
// namespace constants.
template <const Vector3& input> void NormalizeLumwick(benchmark::State& state) {
    Vector3 in = input, out;
    for (auto _ : state) {
        DoNotOptimize(in);
        Vec3Normalize(&out, &in);
        DoNotOptimize(out);
    }
}
template <const Vector3& input> void NormalizeGlm(benchmark::State& state) {
    glm::vec3 in = ge::FromVector3(input);
    for (auto _ : state) {
        DoNotOptimize(in);
        glm::vec3 out = ge::Normalize(in);
        DoNotOptimize(out);
    }
}

void CrossLumwick(benchmark::State& state) {
    // The product that a look-at forms for its side axis. With an up of (0, 1, 0) the result would
    // be (4, 0, 0).
    Vector3 a = sv::Up, b = Direction, out;
    for (auto _ : state) {
        DoNotOptimize(a), DoNotOptimize(b);
        Vec3Cross(&out, &a, &b);
        DoNotOptimize(out);
    }
}
void CrossGlm(benchmark::State& state) {
    glm::vec3 a = ge::FromVector3(sv::Up), b = ge::FromVector3(Direction);
    for (auto _ : state) {
        DoNotOptimize(a), DoNotOptimize(b);
        glm::vec3 out = ge::Cross(a, b);
        DoNotOptimize(out);
    }
}

void LengthSqLumwick(benchmark::State& state) {
    // The expected result is 0 + 1 + 16 = 17.
    Vector3 v = Direction;
    for (auto _ : state) {
        DoNotOptimize(v);
        float lengthSq = Vec3LengthSq(&v);
        DoNotOptimize(lengthSq);
    }
}
void LengthSqGlm(benchmark::State& state) {
    glm::vec3 v = ge::FromVector3(Direction);
    for (auto _ : state) {
        DoNotOptimize(v);
        float lengthSq = ge::LengthSq(v);
        DoNotOptimize(lengthSq);
    }
}

void DivScalarLumwick(benchmark::State& state) {
    Vector3 v = Direction;
    // The square root of 17, which is the length of Direction, so the division does what the last
    // step of normalising it would do.
    float s = 4.1231055f;
    for (auto _ : state) {
        DoNotOptimize(v), DoNotOptimize(s);
        Vector3 out = Vec3DivScalar(&v, s);
        DoNotOptimize(out);
    }
}
void DivScalarGlm(benchmark::State& state) {
    glm::vec3 v = ge::FromVector3(Direction);
    float s = 4.1231055f;
    for (auto _ : state) {
        DoNotOptimize(v), DoNotOptimize(s);
        glm::vec3 out = ge::DivScalar(v, s);
        DoNotOptimize(out);
    }
}

void NearlyEqualLumwick(benchmark::State& state) {
    // The two differ by about 0.000004, inside the 0.00001 that the glm side tests with and well
    // away from the bound, where a strict test and an inclusive one could disagree.
    float a = 1.000004f, b = 1.0f;
    for (auto _ : state) {
        DoNotOptimize(a), DoNotOptimize(b);
        bool equal = FloatNearlyEqual(a, b);
        DoNotOptimize(equal);
    }
}
void NearlyEqualGlm(benchmark::State& state) {
    float a = 1.000004f, b = 1.0f;
    for (auto _ : state) {
        DoNotOptimize(a), DoNotOptimize(b);
        bool equal = ge::NearlyEqual(a, b);
        DoNotOptimize(equal);
    }
}

// The transforms are reachable only through their slots of the routine table.
template <typename In, typename Out,
          Out* (*MathRoutines::*slot)(Out*, const In*, const Matrix4*), const In& input>
void TransformLumwick(benchmark::State& state) {
    // The slot is a template argument, so this one body serves every transform. In and Out may
    // differ: Vec2Transform reads two floats and writes a Vector4.
    In v = input;
    Matrix4 m = SceneMatrices().view;
    Out out;
    for (auto _ : state) {
        DoNotOptimize(v), DoNotOptimize(m);
        (MathRoutineTable.*slot)(&out, &v, &m);
        DoNotOptimize(out);
    }
}
// The transform is a compile-time constant here, so the compiler can inline it, as it could in a
// glm user's own code.
template <typename GlmIn, auto transform, const auto& input>
void TransformGlm(benchmark::State& state) {
    GlmIn v;
    // Copies 8, 12 or 16 bytes, as GlmIn has two, three or four floats. The input has to be the
    // vector type of the same size with its components in the same order, which nothing here
    // checks.
    std::memcpy(&v, &input, sizeof v);
    glm::mat4 m = ge::FromMatrix4(SceneMatrices().view);
    for (auto _ : state) {
        DoNotOptimize(v), DoNotOptimize(m);
        // The result type follows the transform: a vec4 for the point transforms, a vec2 or vec3
        // for the normals.
        auto out = transform(v, m);
        DoNotOptimize(out);
    }
}

// A name of its own for the transforms' input; as a point it is (0, -1, 4) with an implied w of 1.
constexpr Vector3 Point3 = Direction;

// Runs before main, as the initialiser of a global. Compare returns true, so the chain never stops
// early, and && goes from left to right, so the pairs are registered, and later reported, in the
// order written here. These calls name no peer, which selects the overload that fills in glm.
[[maybe_unused]] const bool registered =
    Compare("Mat4LookAtLH", LookAtLumwick, LookAtGlm) &&
    Compare("Mat4PerspectiveFovLH", PerspectiveLumwick, PerspectiveGlm) &&
    Compare("Mat4RotationY", RotationYLumwick, RotationYGlm) &&
    Compare("Mat4Multiply", MultiplyLumwick, MultiplyGlm) &&
    Compare("Mat4Transpose", TransposeLumwick, TransposeGlm) &&
    Compare("Vec3Normalize", NormalizeLumwick<Direction>, NormalizeGlm<Direction>) &&
    Compare("Vec3Normalize (unit)", NormalizeLumwick<UnitDirection>,
            NormalizeGlm<UnitDirection>) &&
    Compare("Vec3Cross", CrossLumwick, CrossGlm) &&
    Compare("Vec3LengthSq", LengthSqLumwick, LengthSqGlm) &&
    Compare("Vec3DivScalar", DivScalarLumwick, DivScalarGlm) &&
    Compare("FloatNearlyEqual", NearlyEqualLumwick, NearlyEqualGlm) &&
    Compare("Vec2Transform",
            TransformLumwick<Vector2, Vector4, &MathRoutines::Vec2Transform, Point2>,
            TransformGlm<glm::vec2, ge::Vec2Transform, Point2>) &&
    Compare("Vec3Transform",
            TransformLumwick<Vector3, Vector4, &MathRoutines::Vec3Transform, Point3>,
            TransformGlm<glm::vec3, ge::Vec3Transform, Point3>) &&
    Compare("Vec4Transform",
            TransformLumwick<Vector4, Vector4, &MathRoutines::Vec4Transform, Point4>,
            TransformGlm<glm::vec4, ge::Vec4Transform, Point4>) &&
    Compare("Vec2TransformNormal",
            TransformLumwick<Vector2, Vector2, &MathRoutines::Vec2TransformNormal, Point2>,
            TransformGlm<glm::vec2, ge::Vec2TransformNormal, Point2>) &&
    Compare("Vec3TransformNormal",
            TransformLumwick<Vector3, Vector3, &MathRoutines::Vec3TransformNormal, Point3>,
            TransformGlm<glm::vec3, ge::Vec3TransformNormal, Point3>);

} // namespace
