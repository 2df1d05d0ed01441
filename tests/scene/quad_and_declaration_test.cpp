// The square's vertices as the device reads them, and the completion of the declaration.
#include "scene/shader_data.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(QuadVertices, AreTheColouredCornersOfTheSquare) {
    struct Corner {
        float x, y;
        DWORD diffuse;
    };
    const Corner expected[4] = {{-1.0f, -1.0f, 0xFF00FF00},
                                {1.0f, -1.0f, 0xFF00FF00},
                                {1.0f, 1.0f, 0xFFFF0000},
                                {-1.0f, 1.0f, 0xFF0000FF}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ShaderVertex& vertex = QuadVertices[i];
        EXPECT_EQ(vertex.x, expected[i].x);
        EXPECT_EQ(vertex.y, expected[i].y);
        uint32_t zBits;
        std::memcpy(&zBits, &vertex.z, sizeof zBits);
        EXPECT_EQ(zBits, 0u) << "z must be +0.0";
        EXPECT_EQ(vertex.diffuse, expected[i].diffuse);
    }
}

// The texture is mapped so that u falls as x rises and v falls as y rises.
TEST(QuadVertices, TextureCoordinatesFollowThePosition) {
    for (const ShaderVertex& vertex : QuadVertices) {
        EXPECT_EQ(vertex.tu, (1.0f - vertex.x) / 2.0f);
        EXPECT_EQ(vertex.tv, (1.0f - vertex.y) / 2.0f);
    }
}

// Seen from the camera on the negative z side, x right and y up.
TEST(QuadVertices, FanTrianglesRunCounterClockwise) {
    const auto area = [](const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    EXPECT_GT(area(QuadVertices[0], QuadVertices[1], QuadVertices[2]), 0.0f);
    EXPECT_GT(area(QuadVertices[0], QuadVertices[2], QuadVertices[3]), 0.0f);
}

TEST(QuadVertices, ColoursLieLeastSignificantByteFirst) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(QuadVertices);
    const unsigned char expected[4][4] = {{0x00, 0xFF, 0x00, 0xFF},
                                          {0x00, 0xFF, 0x00, 0xFF},
                                          {0x00, 0x00, 0xFF, 0xFF},
                                          {0xFF, 0x00, 0x00, 0xFF}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const unsigned char* colour = bytes + i * sizeof(ShaderVertex) + 12;
        EXPECT_EQ(0, std::memcmp(colour, expected[i], 4));
    }
}

// Until start-up completes it, the declaration has no constant data and no end token.
TEST(VertexDecl, CompletionAddsTheConstantBitsAndTheEnd) {
    const DWORD atLoad[10] = {0x20000000, 0x40020000, 0x40040005, 0x40010007, 0x82000000};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(VertexDecl[i], atLoad[i]) << "entry " << i << " before completion";
    }

    CompleteVertexDecl();

    const DWORD completed[10] = {0x20000000, 0x40020000, 0x40040005, 0x40010007, 0x82000000,
                                 0x00000000, 0x3F000000, 0x3F800000, 0x40000000, 0xFFFFFFFF};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(VertexDecl[i], completed[i]) << "entry " << i << " after completion";
    }
}

} // namespace
