// The math rounds alike on 64-bit and 32-bit Windows. The scene's frame is computed for
// many clock readings and every bit of every result goes into one digest, which must be
// the one written here. A 32-bit build that did its float arithmetic on the x87 unit, in
// 80 bits, gives another digest. The host has a digest of its own: glibc's sincosf
// rounds some angles otherwise than MinGW-w64's.
#include "math/vecmat.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// FNV-1a over the bytes of each float.
class Digest {
public:
    void Add(const Matrix4& m) {
        unsigned char bytes[sizeof m];
        std::memcpy(bytes, &m, sizeof m);
        for (const unsigned char byte : bytes) {
            m_value = (m_value ^ byte) * 0x100000001B3u;
        }
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xCBF29CE484222325u;
};

#if defined(_WIN32)
constexpr uint64_t ExpectedDigest = 1030087430358441368u;
#else
constexpr uint64_t ExpectedDigest = 12505026891598214371u;
#endif

TEST(SameBitsOnEveryWindowsBuild, TheScenesFramesOverTwentySeconds) {
    const Vector3 eye{0.0f, 1.0f, -4.0f};
    const Vector3 at{0.0f, 0.0f, 0.0f};
    const Vector3 up{0.0f, 1.0f, 0.0f};
    Matrix4 view;
    Matrix4 projection;
    Mat4LookAtLH(&view, &eye, &at, &up);
    Mat4PerspectiveFovLH(&projection, 0.785398163f, 4.0f / 3.0f, 1.0f, 100.0f);
    Digest digest;
    digest.Add(view);
    digest.Add(projection);
    // One frame every 7 ms of the clock, as VS_Main builds it.
    for (uint32_t milliseconds = 0; milliseconds < 20000; milliseconds += 7) {
        Matrix4 world;
        Matrix4 worldView;
        Matrix4 product;
        Matrix4 transposed;
        Mat4RotationY(&world, static_cast<float>(milliseconds) * 0.001f);
        Mat4Multiply(&worldView, &world, &view);
        Mat4Multiply(&product, &worldView, &projection);
        Mat4Transpose(&transposed, &product);
        digest.Add(transposed);
    }
    EXPECT_EQ(digest.Value(), ExpectedDigest);
}

} // namespace
