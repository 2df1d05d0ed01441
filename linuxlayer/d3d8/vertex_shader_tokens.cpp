// Reads a vertex shader function as the device does: the version token, then each
// instruction with the parameter tokens its opcode takes, or a comment with the DWORDs it
// carries, until the end token. It knows the demo's instructions, which the contract
// checks; another instruction of vs.1.x is a model error.
#include "linuxlayer/d3d8/vertex_shader_tokens.h"

#include "linuxlayer/control/model_errors.h"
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

// The parameter tokens (a destination, then the sources) of the opcodes that the contract
// has the runtime read, the demo's own, or -1 for another.
int ParameterCount(DWORD opcode) {
    switch (opcode) {
    case 1: // mov
        return 2;
    case 9: // dp4
        return 3;
    default:
        return -1;
    }
}

// The other opcodes of vs.1.x (nop to m3x2, expp and logp): the model does not know how
// the runtime reads them, so a function with one is not modelled.
bool OtherVs1Opcode(DWORD opcode) {
    return opcode <= 24 || opcode == 78 || opcode == 79;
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
        if (parameters < 0 && OtherVs1Opcode(opcode)) {
            ReportModelError("vertex shader instruction " + Hex(token) + " at token " +
                             std::to_string(i) + ": the model reads mov and dp4 only");
            return "instruction " + Hex(token) + " not modelled";
        }
        if (parameters < 0) {
            return "unknown instruction " + Hex(token) + " at token " + std::to_string(i);
        }
        i += 1 + static_cast<size_t>(parameters);
    }
    return "no end token in " + std::to_string(MaxTokens) + " tokens";
}

} // namespace layer
