// The square's vertices, its vertex shader declaration and its assembled vertex shader,
// written token by token so that the program can be read from the data.
#include "scene/shader_data.h"

#include <cstring>

namespace {

// Vertex shader declaration tokens: the token type sits in bits 29-31.
constexpr DWORD DeclStream(DWORD stream) {
    return 1u << 29 | stream;
}
constexpr DWORD DeclRegister(DWORD inputRegister, DWORD dataType) {
    return 2u << 29 | dataType << 16 | inputRegister;
}
constexpr DWORD DeclConstant(DWORD firstRegister, DWORD count) {
    return 4u << 29 | count << 25 | firstRegister;
}
constexpr DWORD DeclEnd = 0xFFFFFFFF;

constexpr DWORD DeclFloat2 = 1, DeclFloat3 = 2, DeclColor = 4;
constexpr DWORD InputPosition = 0, InputDiffuse = 5, InputTexCoord0 = 7;

// Where the constant's four DWORDs and the end token go in VertexDecl.
constexpr size_t DeclConstantSlot = 5;
constexpr size_t DeclEndSlot = 9;

// Vertex shader tokens.
constexpr DWORD ShaderVersion(DWORD major, DWORD minor) {
    return 0xFFFE0000u | major << 8 | minor;
}
constexpr DWORD ShaderComment(DWORD dwordsThatFollow) {
    return dwordsThatFollow << 16 | 0xFFFE;
}
constexpr DWORD ShaderEnd = 0x0000FFFF;

// Four characters as they lie in memory, the first in the lowest byte.
constexpr DWORD Chars(char a, char b, char c, char d) {
    return DWORD(BYTE(a)) | DWORD(BYTE(b)) << 8 | DWORD(BYTE(c)) << 16 | DWORD(BYTE(d)) << 24;
}

// A LINE record is this comment token, this tag and the source line number.
constexpr DWORD LineComment = ShaderComment(2);
constexpr DWORD LineTag = Chars('L', 'I', 'N', 'E');

constexpr DWORD OpMov = 1, OpDp4 = 9;

constexpr DWORD RegInput = 1, RegConst = 2, RegRasterOut = 4, RegTexCoordOut = 6;
constexpr DWORD OutPosition = 0; // register 0 of the rasterizer outputs: oPos

constexpr DWORD MaskX = 1, MaskY = 2, MaskZ = 4, MaskW = 8;
constexpr DWORD SwizzleXYZW = 0xE4;

constexpr DWORD Dest(DWORD type, DWORD number, DWORD writeMask) {
    return 1u << 31 | type << 28 | writeMask << 16 | number;
}
constexpr DWORD Source(DWORD type, DWORD number) {
    return 1u << 31 | type << 28 | SwizzleXYZW << 16 | number;
}

// The registers, named as the assembler writes them.
constexpr DWORD oPos(DWORD writeMask) {
    return Dest(RegRasterOut, OutPosition, writeMask);
}
constexpr DWORD oT(DWORD number, DWORD writeMask) {
    return Dest(RegTexCoordOut, number, writeMask);
}
constexpr DWORD v(DWORD number) {
    return Source(RegInput, number);
}
constexpr DWORD c(DWORD number) {
    return Source(RegConst, number);
}

} // namespace

alignas(4) const ShaderVertex QuadVertices[4] = {
    {-1.0f, -1.0f, 0.0f, 0xFF00FF00, 1.0f, 1.0f},
    {1.0f, -1.0f, 0.0f, 0xFF00FF00, 0.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 0xFFFF0000, 0.0f, 0.0f},
    {-1.0f, 1.0f, 0.0f, 0xFF0000FF, 1.0f, 0.0f},
};

alignas(4) const float DeclConstants[4] = {0.0f, 0.5f, 1.0f, 2.0f};

alignas(4) constinit DWORD VertexDecl[10] = {
    DeclStream(0),
    DeclRegister(InputPosition, DeclFloat3),
    DeclRegister(InputDiffuse, DeclColor),
    DeclRegister(InputTexCoord0, DeclFloat2),
    DeclConstant(0, 1),
};

// clang-format off
alignas(4) const DWORD VertexShaderCode[98] = {
    ShaderVersion(1, 1),

    // Source file ".\vs.vsa". The three bytes after its terminating zero are the
    // assembler's fill, kept so that the stream matches its output byte for byte.
    ShaderComment(4), Chars('F', 'I', 'L', 'E'),
    Chars('.', '\\', 'v', 's'), Chars('.', 'v', 's', 'a'), Chars('\0', '.', '\\', 'v'),

    // Lines 1-13: comments and the version directive.
    LineComment, LineTag, 1,
    LineComment, LineTag, 2,
    LineComment, LineTag, 3,
    LineComment, LineTag, 4,
    LineComment, LineTag, 5,
    LineComment, LineTag, 6,
    LineComment, LineTag, 7,
    LineComment, LineTag, 8,
    LineComment, LineTag, 9,
    LineComment, LineTag, 10,
    LineComment, LineTag, 11,
    LineComment, LineTag, 12,
    LineComment, LineTag, 13,

    // Each instruction line carries its LINE record twice.
    LineComment, LineTag, 14, LineComment, LineTag, 14,
    OpDp4, oPos(MaskX), v(0), c(4),                     // dp4 oPos.x, v0, c4
    LineComment, LineTag, 15, LineComment, LineTag, 15,
    OpDp4, oPos(MaskY), v(0), c(5),                     // dp4 oPos.y, v0, c5
    LineComment, LineTag, 16, LineComment, LineTag, 16,
    OpDp4, oPos(MaskZ), v(0), c(6),                     // dp4 oPos.z, v0, c6
    LineComment, LineTag, 17, LineComment, LineTag, 17,
    OpDp4, oPos(MaskW), v(0), c(7),                     // dp4 oPos.w, v0, c7
    LineComment, LineTag, 18, LineComment, LineTag, 18,
    OpMov, oT(0, MaskX | MaskY), v(7),                  // mov oT0.xy, v7

    // Line 19: a closing comment.
    LineComment, LineTag, 19,

    ShaderEnd,
};
// clang-format on

void CompleteVertexDecl() {
    static_assert(sizeof(float) == sizeof(DWORD));
    // A bitwise copy: the device reads these DWORDs as IEEE floats.
    std::memcpy(&VertexDecl[DeclConstantSlot], DeclConstants, sizeof(DeclConstants));
    VertexDecl[DeclEndSlot] = DeclEnd;
}
