// Vertex shaders: the demo's own declaration and function, functions the device must
// refuse (no version token, a version it does not run, an unknown instruction), the
// handles it gives and which of them it takes afterwards, and the constant registers.
#include "scene/shader_data.h"
#include "tests/linuxlayer/d3d8/contract/probe.h"

#include <iterator>
#include <vector>

namespace {

// Has two uses: it is passed as a handle in its own right, and it is the starting value of the
// handle variables, so a call that succeeds without writing a handle shows up in HandleText.
constexpr DWORD NoShader = 0xFFFFFFFF;
// The low 16 bits of a comment token; the bits above them hold the comment's length.
constexpr DWORD CommentOpcode = 0xFFFE;
// Enough for four registers.
constexpr float Constants[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Returns a copy, so the variants below can edit tokens without touching the shared
// VertexShaderCode.
std::vector<DWORD> DemoFunction() {
    return {std::begin(VertexShaderCode), std::end(VertexShaderCode)};
}

// The index of the function's first instruction token, past its version and comments.
size_t FirstInstruction(const std::vector<DWORD>& function) {
    // Index 0 is the version token. A comment token holds its length in DWORDs in bits 16 to 30,
    // not counting itself: 0x0003FFFE at index 1 has length 3, so i moves to 1 + 1 + 3 = 5. The
    // result is a valid index only if an instruction follows the comments.
    size_t i = 1;
    while (i < function.size() && (function[i] & 0xFFFF) == CommentOpcode) {
        i += 1 + (function[i] >> 16 & 0x7FFF);
    }
    return i;
}

// Only the first token changes, so a different answer between two versions comes from the version
// and not from the body.
std::vector<DWORD> WithVersion(DWORD version) {
    std::vector<DWORD> function = DemoFunction();
    function[0] = version;
    return function;
}

// With the first token gone, the runtime finds the next one where it expects the version.
std::vector<DWORD> WithoutVersion() {
    std::vector<DWORD> function = DemoFunction();
    function.erase(function.begin());
    return function;
}

// The length and the other tokens stay as they were; the new token takes the place of the first
// instruction, past any comments.
std::vector<DWORD> WithUnknownInstruction() {
    std::vector<DWORD> function = DemoFunction();
    function[FirstInstruction(function)] = 0x1234; // no opcode of any shader version
    return function;
}

// A handle as the answers show it: its value is the runtime's own choice (Wine counts
// from 0xF0000001), but the program relies only on its being neither 0 nor the "no
// shader" value.
std::string HandleText(HRESULT hr, DWORD handle) {
    // After a failure the handle is not looked at, so the answer is the result alone.
    if (FAILED(hr)) {
        return ResultText(hr);
    }
    // A usable handle is not printed, which lets runtimes that number their handles differently
    // give the same answer. 0 or the "no shader" value is printed, as either would be a finding.
    const bool usable = handle != 0 && handle != NoShader;
    return WithOutputs(ResultText(hr), usable ? "a handle" : "handle " + HexText(handle));
}

// Tries variants of one function against the same declaration. What gets created is deleted at
// once, so Handles does not start with these shaders still in place.
void Functions(Probe& probe, IDirect3DDevice8* device) {
    Answers& answers = probe.answers;
    struct Function {
        const char* name;
        std::vector<DWORD> tokens;
    };
    // The high word of a version token tells the kind, 0xFFFE for vertex and 0xFFFF for pixel
    // shaders, and the low word the version: 0xFFFE0200 is vs.2.0 and 0xFFFF0101 is ps.1.1.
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
        // No length is passed: the runtime reads up to the function's end token, so a variant
        // added to the table must keep it.
        const HRESULT hr =
            device->CreateVertexShader(VertexDecl, function.tokens.data(), &handle, 0);
        answers.Add(std::string("CreateVertexShader(VertexDecl, the demo's function with ") +
                        function.name + ", handle, 0)",
                    HandleText(hr, handle));
        if (SUCCEEDED(hr)) {
            device->DeleteVertexShader(handle);
        }
    }
    DWORD handle = NoShader;
    // A null function is a valid request in Direct3D 8: the handle then stands for the declaration
    // with the fixed-function pipeline.
    HRESULT hr = device->CreateVertexShader(VertexDecl, nullptr, &handle, 0);
    answers.Add("CreateVertexShader(VertexDecl, null, handle, 0)", HandleText(hr, handle));
    if (SUCCEEDED(hr)) {
        device->DeleteVertexShader(handle);
    }
}

// One sequence in which the order matters: first is deleted while second lives, and third is made
// after that delete, so the answers show whether handles are shared, go stale or are used again.
void Handles(Probe& probe, IDirect3DDevice8* device) {
    Answers& answers = probe.answers;
    DWORD first = NoShader;
    DWORD second = NoShader;
    HRESULT hr = device->CreateVertexShader(VertexDecl, VertexShaderCode, &first, 0);
    answers.Add("CreateVertexShader(VertexDecl, VertexShaderCode, handle, 0)",
                HandleText(hr, first));
    hr = device->CreateVertexShader(VertexDecl, VertexShaderCode, &second, 0);
    answers.Add("CreateVertexShader(VertexDecl, VertexShaderCode, handle, 0) again",
                WithOutputs(HandleText(hr, second),
                            second == first ? "the first's" : "another than the first's"));
    // First is taken while alive, then deleted, then set and deleted again by the same value, to
    // show how a stale handle is treated.
    answers.Add("SetVertexShader(first)", ResultText(device->SetVertexShader(first)));
    answers.Add("SetVertexShader(0xFFFFFFFF)", ResultText(device->SetVertexShader(NoShader)));
    answers.Add("DeleteVertexShader(first)", ResultText(device->DeleteVertexShader(first)));
    answers.Add("SetVertexShader(first) once deleted",
                ResultText(device->SetVertexShader(first)));
    answers.Add("DeleteVertexShader(first) once deleted",
                ResultText(device->DeleteVertexShader(first)));
    answers.Add("DeleteVertexShader(0xFFFFFFFF)",
                ResultText(device->DeleteVertexShader(NoShader)));
    // Second came from the same declaration and function as first, so this shows whether it
    // outlives first's deletion. It is also the last shader set before its own delete.
    answers.Add("SetVertexShader(second)", ResultText(device->SetVertexShader(second)));
    DWORD third = NoShader;
    // No other shader is created between first's deletion and this call. If first was A and second
    // B, a third equal to A means the freed handle was given out again.
    hr = device->CreateVertexShader(VertexDecl, VertexShaderCode, &third, 0);
    answers.Add("CreateVertexShader(VertexDecl, VertexShaderCode, handle, 0) after a delete",
                WithOutputs(HandleText(hr, third), third == first    ? "the deleted one's"
                                                   : third == second ? "the second's"
                                                                     : "a new one"));
    answers.Add("DeleteVertexShader(second)", ResultText(device->DeleteVertexShader(second)));
    answers.Add("DeleteVertexShader(third)", ResultText(device->DeleteVertexShader(third)));
}

void ConstantRegisters(Probe& probe, IDirect3DDevice8* device) {
    Answers& answers = probe.answers;
    D3DCAPS8 caps{};
    device->GetDeviceCaps(&caps);
    // The limit is read from the device, so the edge cases below fit whatever it reports. With 96
    // registers, 95 is the last: one register at 95 fits, two at 95 run one past the end, and one
    // at 96 starts past it.
    const DWORD count = caps.MaxVertexShaderConst;
    // Four registers of four floats use all 16 values of Constants; a larger count would read
    // beyond the array.
    answers.Add("SetVertexShaderConstant(4, matrix, 4)",
                ResultText(device->SetVertexShaderConstant(4, Constants, 4)));
    answers.Add("SetVertexShaderConstant(0, data, 0)",
                ResultText(device->SetVertexShaderConstant(0, Constants, 0)));
    answers.Add("SetVertexShaderConstant(MaxVertexShaderConst - 1, data, 1)",
                ResultText(device->SetVertexShaderConstant(count - 1, Constants, 1)));
    // Constants has data for both registers, so only the register range is out of bounds here, not
    // the source.
    answers.Add("SetVertexShaderConstant(MaxVertexShaderConst - 1, data, 2)",
                ResultText(device->SetVertexShaderConstant(count - 1, Constants, 2)));
    answers.Add("SetVertexShaderConstant(MaxVertexShaderConst, data, 1)",
                ResultText(device->SetVertexShaderConstant(count, Constants, 1)));
}

} // namespace

// Without a device the group ends with the CreateDevice answer that CreateProbeDevice has already
// added. The three parts share one device and run in the order of the recorded answers.
void ShaderCases(Probe& probe) {
    probe.answers.BeginCase("shader");
    ProbeDevice made = CreateProbeDevice(probe, WindowedParameters);
    if (made.device == nullptr) {
        return;
    }
    Functions(probe, made.device);
    Handles(probe, made.device);
    ConstantRegisters(probe, made.device);
    ReleaseDevice(probe, made);
}
