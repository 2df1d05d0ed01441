// Vertex shaders: the demo's own declaration and function, functions the device must
// refuse (no version token, a version it does not run, an unknown instruction), how far
// the device reads declarations with constants in them, the handles it gives and which of
// them it takes afterwards, and the constant registers.
#include "scene/shader_data.h"
#include "tests/linuxlayer/d3d8/contract/probe.h"

#include <iterator>
#include <vector>

namespace {

// Handles start with this value, so a call that succeeds without writing its handle shows up in
// HandleText as an unusable one.
constexpr DWORD NoShader = 0xFFFFFFFF;
// The low 16 bits of a comment token hold this opcode, and bits 16 to 30 hold the number of DWORDs
// that follow it.
constexpr DWORD CommentOpcode = 0xFFFE;
// Enough for four registers.
constexpr float Constants[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Each call makes a new copy, so the variants below can change theirs without touching
// VertexShaderCode.
std::vector<DWORD> DemoFunction() {
    return {std::begin(VertexShaderCode), std::end(VertexShaderCode)};
}

// The index of the function's first instruction token, past its version and comments.
size_t FirstInstruction(const std::vector<DWORD>& function) {
    size_t i = 1;
    while (i < function.size() && (function[i] & 0xFFFF) == CommentOpcode) {
        // Steps over the comment token and its body: for 0x0003FFFE the length is 3, so the index
        // moves on by 4. The mask drops bit 31, which is not part of the length. The function must
        // hold an instruction after its comments, or the index returned is at or past the end.
        i += 1 + (function[i] >> 16 & 0x7FFF);
    }
    return i;
}

// Just the first token changes and the instructions stay the demo's, so a different answer comes
// from the version alone. The high word tells a vertex shader (0xFFFE) from a pixel shader
// (0xFFFF), and the low word holds major and minor: 0xFFFE0200 is vs.2.0.
std::vector<DWORD> WithVersion(DWORD version) {
    std::vector<DWORD> function = DemoFunction();
    function[0] = version;
    return function;
}

// Whatever followed the version, a comment or an instruction, now stands where the device expects
// the version.
std::vector<DWORD> WithoutVersion() {
    std::vector<DWORD> function = DemoFunction();
    function.erase(function.begin());
    return function;
}

// The version, the comments and the tokens after the replaced one stay as they were, so the device
// gets past the version before it meets the bad opcode.
std::vector<DWORD> WithUnknownInstruction() {
    std::vector<DWORD> function = DemoFunction();
    function[FirstInstruction(function)] = 0x1234; // no opcode of any shader version
    return function;
}

// A handle as the answers show it: its value is the runtime's own choice (Wine counts
// from 0xF0000001), but the program relies only on its being neither 0 nor the "no
// shader" value.
std::string HandleText(HRESULT hr, DWORD handle) {
    if (FAILED(hr)) {
        return ResultText(hr);
    }
    const bool usable = handle != 0 && handle != NoShader;
    return WithOutputs(ResultText(hr), usable ? "a handle" : "handle " + HexText(handle));
}

// Every function here goes with the same VertexDecl, so the answers differ by the function alone.
void Functions(Probe& probe, IDirect3DDevice8* device) {
    Answers& answers = probe.answers;
    struct Function {
        const char* name;
        std::vector<DWORD> tokens;
    };
    const Function functions[] = {
        {"vs.1.0", WithVersion(0xFFFE0100)},
        {"vs.2.0", WithVersion(0xFFFE0200)},
        {"vs.3.0", WithVersion(0xFFFE0300)},
        {"ps.1.1", WithVersion(0xFFFF0101)},
        {"no version token", WithoutVersion()},
        {"an unknown instruction", WithUnknownInstruction()},
    };
    for (const Function& function : functions) {
        DWORD handle = NoShader;
        const HRESULT hr =
            device->CreateVertexShader(VertexDecl, function.tokens.data(), &handle, 0);
        answers.Add(std::string("CreateVertexShader(VertexDecl, the demo's function with ") +
                        function.name + ", handle, 0)",
                    HandleText(hr, handle));
        // An accepted shader is deleted at once, so that it does not hold a handle while the later
        // cases compare theirs.
        if (SUCCEEDED(hr)) {
            device->DeleteVertexShader(handle);
        }
    }
    DWORD handle = NoShader;
    // Without a function, the declaration asks for a shader of the fixed-function pipeline.
    HRESULT hr = device->CreateVertexShader(VertexDecl, nullptr, &handle, 0);
    answers.Add("CreateVertexShader(VertexDecl, null, handle, 0)", HandleText(hr, handle));
    if (SUCCEEDED(hr)) {
        device->DeleteVertexShader(handle);
    }
}

// Declarations of the demo's kind, a constant's four DWORDs of any bits each: the device
// reads each to its end and gives it back whole.
void Declarations(Probe& probe, IDirect3DDevice8* device) {
    // The top three bits of a declaration token give its type: 1 selects a stream, 2 describes an
    // element of it, 4 loads constants, and all bits set ends the declaration.
    constexpr DWORD Stream0 = 1u << 29;
    constexpr DWORD Position = 2u << 29 | 2u << 16; // v0, three floats
    constexpr DWORD End = 0xFFFFFFFF;
    // Builds the token that loads constants, with count in bits 25 to 28 and the first register in
    // the low bits. Four DWORDs per register must follow it: constants(4, 1) is 0x82000004 and
    // takes four, constants(8, 3) takes twelve.
    const auto constants = [](DWORD first, DWORD count) {
        return 4u << 29 | count << 25 | first;
    };
    struct Declaration {
        const char* name;
        std::vector<DWORD> tokens;
    };
    // The End values inside constant data are data, and only the last one ends the declaration.
    // The second entry has 12 tokens, 48 bytes; a reader that stopped at the first End would find
    // 8 tokens, 32 bytes. In the fourth, stopping there would lose just the closing token.
    const Declaration declarations[] = {
        {"VertexDecl", {std::begin(VertexDecl), std::end(VertexDecl)}},
        {"two constants, the second holding the end token",
         {Stream0, Position, constants(0, 2), 1, 2, 3, 4, End, End, 7, 8, End}},
        {"a constant holding the end token",
         {Stream0, Position, constants(4, 1), End, End, 0, 0, End}},
        {"a constant ending in the end token",
         {Stream0, Position, constants(4, 1), 0, 0, 0, End, End}},
        {"constants only", {constants(8, 3), 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, End}},
    };
    Answers& answers = probe.answers;
    for (const Declaration& declaration : declarations) {
        const std::string of = std::string("the declaration of ") + declaration.name;
        DWORD handle = NoShader;
        const HRESULT hr =
            device->CreateVertexShader(declaration.tokens.data(), VertexShaderCode, &handle, 0);
        answers.Add("CreateVertexShader(" + of + ", VertexShaderCode, handle, 0)",
                    HandleText(hr, handle));
        // The questions below need a live handle, so a refused declaration has just the one
        // answer.
        if (FAILED(hr)) {
            continue;
        }
        // Null data asks for the size alone, in bytes. The buffer and the sizes tried below all
        // derive from it.
        DWORD size = 0;
        HRESULT got = device->GetVertexShaderDeclaration(handle, nullptr, &size);
        answers.Add("GetVertexShaderDeclaration(" + of + ", null, size)",
                    WithOutputs(ResultText(got), std::to_string(size) + " bytes"));
        // The spare DWORD gives room for the call that announces one more than the size: for 48
        // bytes the buffer holds 13 DWORDs.
        std::vector<DWORD> read(size / sizeof(DWORD) + 1, 0);
        // The size is read and written by the call, so each try has its own variable and size
        // stays intact for the last one. For 48 bytes this one announces 44.
        DWORD shorter = size - sizeof(DWORD);
        got = device->GetVertexShaderDeclaration(handle, read.data(), &shorter);
        answers.Add("GetVertexShaderDeclaration(" + of + ", data, one DWORD too few)",
                    WithOutputs(ResultText(got), std::to_string(shorter) + " bytes"));
        DWORD larger = size + sizeof(DWORD);
        got = device->GetVertexShaderDeclaration(handle, read.data(), &larger);
        answers.Add("GetVertexShaderDeclaration(" + of + ", data, a DWORD more than its size)",
                    WithOutputs(ResultText(got), std::to_string(larger) + " bytes"));
        got = device->GetVertexShaderDeclaration(handle, read.data(), &size);
        // Cut to the size the call reported, so that the comparison covers the length as well as
        // the tokens and leaves out the spare DWORD.
        read.resize(size / sizeof(DWORD));
        answers.Add("GetVertexShaderDeclaration(" + of + ", data, size)",
                    WithOutputs(ResultText(got), read == declaration.tokens
                                                     ? "the declaration as given"
                                                     : "another declaration"));
        device->DeleteVertexShader(handle);
    }
}

// The order of calls is the test: each answer depends on which handles are live, deleted or set by
// then. Moving a call changes what the later answers mean.
void Handles(Probe& probe, IDirect3DDevice8* device) {
    Answers& answers = probe.answers;
    DWORD first = NoShader;
    DWORD second = NoShader;
    HRESULT hr = device->CreateVertexShader(VertexDecl, VertexShaderCode, &first, 0);
    answers.Add("CreateVertexShader(VertexDecl, VertexShaderCode, handle, 0)",
                HandleText(hr, first));
    hr = device->CreateVertexShader(VertexDecl, VertexShaderCode, &second, 0);
    // The same declaration and function again, to tell whether the device gives a handle of its
    // own to each call or shares one.
    answers.Add("CreateVertexShader(VertexDecl, VertexShaderCode, handle, 0) again",
                WithOutputs(HandleText(hr, second),
                            second == first ? "the first's" : "another than the first's"));
    answers.Add("SetVertexShader(first)", ResultText(device->SetVertexShader(first)));
    answers.Add("SetVertexShader(0xFFFFFFFF)", ResultText(device->SetVertexShader(NoShader)));
    answers.Add("DeleteVertexShader(first)", ResultText(device->DeleteVertexShader(first)));
    answers.Add("SetVertexShader(first) once deleted",
                ResultText(device->SetVertexShader(first)));
    answers.Add("DeleteVertexShader(first) once deleted",
                ResultText(device->DeleteVertexShader(first)));
    answers.Add("DeleteVertexShader(0xFFFFFFFF)",
                ResultText(device->DeleteVertexShader(NoShader)));
    // No other shader is set between here and the delete of second below, so that delete asks
    // about the shader set last.
    answers.Add("SetVertexShader(second)", ResultText(device->SetVertexShader(second)));
    DWORD third = NoShader;
    hr = device->CreateVertexShader(VertexDecl, VertexShaderCode, &third, 0);
    // Just first has been deleted by now, so a match with it means that the device reuses a freed
    // handle. It is compared before second.
    answers.Add("CreateVertexShader(VertexDecl, VertexShaderCode, handle, 0) after a delete",
                WithOutputs(HandleText(hr, third), third == first    ? "the deleted one's"
                                                   : third == second ? "the second's"
                                                                     : "a new one"));
    answers.Add("DeleteVertexShader(second)", ResultText(device->DeleteVertexShader(second)));
    answers.Add("DeleteVertexShader(third)", ResultText(device->DeleteVertexShader(third)));
    // Second was deleted before third, so a match tells which of two free handles the device gives
    // out first: the one freed last or the one freed earlier.
    DWORD fourth = NoShader;
    hr = device->CreateVertexShader(VertexDecl, VertexShaderCode, &fourth, 0);
    answers.Add("CreateVertexShader(VertexDecl, VertexShaderCode, handle, 0) after two deletes",
                WithOutputs(HandleText(hr, fourth), fourth == third ? "the last deleted one's"
                                                    : fourth == second
                                                        ? "the first deleted one's"
                                                        : "a new one"));
    answers.Add("DeleteVertexShader(fourth)", ResultText(device->DeleteVertexShader(fourth)));
}

// A register is four floats and no call here passes a count above 4, so the 16 floats of Constants
// suffice.
void ConstantRegisters(Probe& probe, IDirect3DDevice8* device) {
    Answers& answers = probe.answers;
    D3DCAPS8 caps{};
    device->GetDeviceCaps(&caps);
    // The limit comes from the device, so the calls below meet its edge on any adapter. With 96
    // registers the last is 95: one register from 95 fits, two from 95 run one past the end, and
    // one from 96 starts outside.
    const DWORD count = caps.MaxVertexShaderConst;
    answers.Add("SetVertexShaderConstant(4, matrix, 4)",
                ResultText(device->SetVertexShaderConstant(4, Constants, 4)));
    // A count of zero, with a valid register and valid data, asks about the empty call alone.
    answers.Add("SetVertexShaderConstant(0, data, 0)",
                ResultText(device->SetVertexShaderConstant(0, Constants, 0)));
    answers.Add("SetVertexShaderConstant(MaxVertexShaderConst - 1, data, 1)",
                ResultText(device->SetVertexShaderConstant(count - 1, Constants, 1)));
    answers.Add("SetVertexShaderConstant(MaxVertexShaderConst - 1, data, 2)",
                ResultText(device->SetVertexShaderConstant(count - 1, Constants, 2)));
    answers.Add("SetVertexShaderConstant(MaxVertexShaderConst, data, 1)",
                ResultText(device->SetVertexShaderConstant(count, Constants, 1)));
}

} // namespace

void ShaderCases(Probe& probe) {
    probe.answers.BeginCase("shader");
    ProbeDevice made = CreateProbeDevice(probe, WindowedParameters);
    // CreateProbeDevice has already answered with the reason, so the case ends without another
    // answer.
    if (made.device == nullptr) {
        return;
    }
    // Functions and Declarations delete the shaders they make before Handles runs, so its
    // comparisons concern its own handles. The constants come last and go with the device.
    Functions(probe, made.device);
    Declarations(probe, made.device);
    Handles(probe, made.device);
    ConstantRegisters(probe, made.device);
    ReleaseDevice(probe, made);
}
