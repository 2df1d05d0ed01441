// Reads a vertex shader function as the device does: the version token, then each
// instruction with the parameter tokens its opcode takes, or a comment with the DWORDs it
// carries, until the end token.
#include "linuxlayer/d3d8/vertex_shader_tokens.h"

#include "linuxlayer/control/trace.h"

#include <cstddef>

namespace layer {
namespace {

// How far the device reads a function that never ends before it gives up.
constexpr size_t MaxTokens = 4096;

constexpr DWORD Vs10 = 0xFFFE0100;
constexpr DWORD Vs11 = 0xFFFE0101;
constexpr DWORD CommentOpcode = 0xFFFE;
constexpr DWORD EndToken = 0x0000FFFF;

// The parameter tokens (a destination, then the sources) of each vs.1.x opcode, or -1 for
// an opcode that vs.1.x does not have.
int ParameterCount(DWORD opcode) {
    switch (opcode) {
    case 0: // nop
        return 0;
    case 1:  // mov
    case 6:  // rcp
    case 7:  // rsq
    case 14: // exp
    case 15: // log
    case 16: // lit
    case 19: // frc
    case 78: // expp
    case 79: // logp
        return 2;
    case 2:  // add
    case 3:  // sub
    case 5:  // mul
    case 8:  // dp3
    case 9:  // dp4
    case 10: // min
    case 11: // max
    case 12: // slt
    case 13: // sge
    case 17: // dst
    case 20: // m4x4
    case 21: // m4x3
    case 22: // m3x4
    case 23: // m3x3
    case 24: // m3x2
        return 3;
    case 4: // mad
        return 4;
    default:
        return -1;
    }
}

} // namespace

std::string VertexShaderRefusal(const DWORD* function) {
    if (function[0] != Vs10 && function[0] != Vs11) {
        return "version token " + Hex(function[0]) + " is not vs.1.0 or vs.1.1";
    }
    size_t i = 1;
    while (i < MaxTokens) {
        const DWORD token = function[i];
        if (token == EndToken) {
            return "";
        }
        const DWORD opcode = token & 0xFFFF;
        if (opcode == CommentOpcode) {
            i += 1 + (token >> 16 & 0x7FFF);
            continue;
        }
        const int parameters = ParameterCount(opcode);
        if (parameters < 0) {
            return "unknown instruction " + Hex(token) + " at token " + std::to_string(i);
        }
        i += 1 + static_cast<size_t>(parameters);
    }
    return "no end token in " + std::to_string(MaxTokens) + " tokens";
}

} // namespace layer
