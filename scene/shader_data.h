// The fixed data the shader scene hands to the device: the square's vertices, the vertex
// shader declaration and the assembled vs.1.1 program.
#pragma once

#include "platform/win32_api.h"

#include <cstddef>

// One vertex of the square as the declaration reads it from stream 0: position into v0,
// colour into v5, texture coordinates into v7. Its size is the draw call's stride.
struct ShaderVertex {
    float x, y, z;
    DWORD diffuse; // D3DCOLOR: A in bits 24-31, R 16-23, G 8-15, B 0-7
    float tu, tv;
};

static_assert(sizeof(DWORD) == 4, "device tokens are 32-bit");
static_assert(sizeof(float) == 4, "vertex fields are 32-bit floats");
static_assert(sizeof(ShaderVertex) == 24, "the declaration streams 12 + 4 + 8 bytes");
static_assert(alignof(ShaderVertex) == 4);
static_assert(offsetof(ShaderVertex, x) == 0 && offsetof(ShaderVertex, y) == 4 &&
              offsetof(ShaderVertex, z) == 8 && offsetof(ShaderVertex, diffuse) == 12 &&
              offsetof(ShaderVertex, tu) == 16 && offsetof(ShaderVertex, tv) == 20);

// The square, drawn as a triangle fan of two triangles.
extern const ShaderVertex QuadVertices[4];

// The bits of c0 that the declaration loads; only CompleteVertexDecl reads them.
extern const float DeclConstants[4];

// Stream elements and the constant token from load time on; the constant's four DWORDs
// and the end token stay zero until CompleteVertexDecl runs.
extern DWORD VertexDecl[10];

// The vertex shader in vs.1.1 tokens, with the FILE and LINE records of its source vs.vsa.
extern const DWORD VertexShaderCode[98];

// Copies the bits of DeclConstants into VertexDecl entries 5-8 and ends the declaration
// in entry 9. Run once at start-up, before the device sees the declaration.
void CompleteVertexDecl();

static_assert(sizeof(QuadVertices) == 96);
static_assert(sizeof(DeclConstants) == 16);
static_assert(sizeof(VertexDecl) == 40);
static_assert(sizeof(VertexShaderCode) == 392);
