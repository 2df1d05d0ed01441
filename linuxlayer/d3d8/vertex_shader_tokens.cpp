// Reads vertex shader token streams as the device does, with one walk for the
// declarations and the functions that the device records and for the functions whose
// instructions it checks. It knows the demo's instructions, which the contract checks;
// another instruction of vs.1.x is a model error.
#include "linuxlayer/d3d8/vertex_shader_tokens.h"

#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"

#include <cstddef>

namespace layer {
namespace {

// How far the device reads a token stream that never ends before it gives up.
constexpr size_t MaxTokens = 4096;

constexpr DWORD DeclarationEnd = 0xFFFFFFFF; // D3DVSD_END()
constexpr DWORD FunctionEnd = 0x0000FFFF;    // D3DVS_END()
constexpr DWORD Vs10 = 0xFFFE0100;
constexpr DWORD Vs11 = 0xFFFE0101;
constexpr DWORD CommentOpcode = 0xFFFE;

// Walks the stream from its first token to its end token, or to MaxTokens: visit(index,
// token) sees each token that starts an item, and returns false to stop there; the payload
// that payloadAfter(token) gives, DWORDs that may hold any bits, the end token's included,
// is read with its token. Whether the end token was reached.
template <typename Visit>
bool Walk(const DWORD* tokens, DWORD endToken, DWORD (*payloadAfter)(DWORD), Visit visit) {
    for (size_t i = 0; i < MaxTokens; ++i) {
        const DWORD token = tokens[i];
        if (!visit(i, token) || token == endToken) {
            return token == endToken;
        }
        i += payloadAfter(token);
    }
    return false;
}

// In a declaration, a constant token (type 4 in bits 29-31) is followed by four DWORDs per
// constant.
DWORD DeclarationPayload(DWORD token) {
    return token >> 29 == 4 ? 4 * (token >> 25 & 0xF) : 0;
}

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

// In a function, a comment token carries the number of DWORDs that follow it in bits
// 16-30, and an instruction is followed by its parameter tokens. Parameter tokens, which
// have bit 31 set, and tokens the model does not know come one at a time.
DWORD FunctionPayload(DWORD token) {
    if ((token & 0x80000000) != 0) {
        return 0;
    }
    if ((token & 0xFFFF) == CommentOpcode) {
        return token >> 16 & 0x7FFF;
    }
    const int parameters = ParameterCount(token & 0xFFFF);
    return parameters < 0 ? 0 : static_cast<DWORD>(parameters);
}

// The other opcodes of vs.1.x (nop to m3x2, expp and logp): the model does not know how
// the runtime reads them, so a function with one is not modelled.
bool OtherVs1Opcode(DWORD opcode) {
    return opcode <= 24 || opcode == 78 || opcode == 79;
}

TokenStream Read(const DWORD* tokens, DWORD endToken, DWORD (*payloadAfter)(DWORD)) {
    TokenStream read;
    if (tokens == nullptr) {
        return read;
    }
    read.ended = Walk(tokens, endToken, payloadAfter, [&](size_t i, DWORD token) {
        const DWORD payload = token == endToken ? 0 : payloadAfter(token);
        read.tokens.insert(read.tokens.end(), tokens + i, tokens + i + 1 + payload);
        return true;
    });
    return read;
}

} // namespace

TokenStream ReadDeclaration(const DWORD* declaration) {
    return Read(declaration, DeclarationEnd, DeclarationPayload);
}

TokenStream ReadFunction(const DWORD* function) {
    return Read(function, FunctionEnd, FunctionPayload);
}

std::string VertexShaderRefusal(const DWORD* function) {
    std::string refusal;
    const bool ended = Walk(function, FunctionEnd, FunctionPayload, [&](size_t i, DWORD token) {
        const DWORD opcode = token & 0xFFFF;
        if (i == 0) {
            if (token != Vs10 && token != Vs11) {
                refusal = "version token " + Hex(token) + " is not vs.1.0 or vs.1.1";
            }
        } else if (token != FunctionEnd && opcode != CommentOpcode &&
                   ParameterCount(opcode) < 0) {
            if (OtherVs1Opcode(opcode)) {
                ReportModelError("vertex shader instruction " + Hex(token) + " at token " +
                                 std::to_string(i) + ": the model reads mov and dp4 only");
                refusal = "instruction " + Hex(token) + " not modelled";
            } else {
                refusal =
                    "unknown instruction " + Hex(token) + " at token " + std::to_string(i);
            }
        }
        return refusal.empty();
    });
    // The runtime reads on past the caller's tokens, whatever they are followed by.
    if (refusal.empty() && !ended) {
        ReportModelError("vertex shader function without its end token in " +
                         std::to_string(MaxTokens) + " tokens, which is not modelled");
        refusal = "no end token in " + std::to_string(MaxTokens) + " tokens";
    }
    return refusal;
}

} // namespace layer
