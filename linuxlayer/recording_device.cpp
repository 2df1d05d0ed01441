// The recording device: each method logs "Method(arguments) -> result".
#include "linuxlayer/recording_device.h"

#include "linuxlayer/event_log.h"

#include <string>
#include <vector>

namespace layer {
namespace {

// How far the device reads a token stream that never ends before it gives up.
constexpr size_t MaxTokens = 4096;

// The separator goes before each item but the first, so no items give "{}" and two give "{a, b}".
std::string List(const std::vector<std::string>& items) {
    std::string list = "{";
    for (size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : ", ") + items[i];
    return list + "}";
}

// Reads a token stream to its end token, as the device does. Some tokens are followed by
// a payload of DWORDs that may hold any bits, the end token's included.
std::string ReadTokens(const DWORD* tokens, DWORD endToken, DWORD (*payloadAfter)(DWORD)) {
    // A null stream is a legal argument: a shader without a function uses the fixed-function
    // pipeline.
    if (tokens == nullptr)
        return "null";
    std::vector<std::string> read;
    for (size_t i = 0; i < MaxTokens; ++i) {
        const DWORD token = tokens[i];
        read.push_back(Hex(token));
        // The end token is tested only here, where a token is due, and after it has been added, so
        // it shows in the list. A payload word with the same bits is consumed below and does not
        // end the stream.
        if (token == endToken)
            return List(read);
        const DWORD payload = payloadAfter(token);
        // The payload advances the outer loop's index, so reading resumes at the next real token
        // and payload words count towards MaxTokens.
        for (DWORD k = 0; k < payload; ++k)
            read.push_back(Hex(tokens[++i]));
    }
    return List(read) + " unterminated";
}

// In a declaration, a constant token (type 4 in bits 29-31) is followed by four DWORDs per
// constant; the declaration ends at D3DVSD_END().
DWORD DeclarationPayload(DWORD token) {
    // For 0x84000000 the type is 4 and bits 25-28 hold 2, so 8 DWORDs follow. The end token has
    // type 7 and so no payload.
    return token >> 29 == 4 ? 4 * (token >> 25 & 0xF) : 0;
}
constexpr DWORD DeclarationEnd = 0xFFFFFFFF;

// In a function, a comment token carries the number of DWORDs that follow it in bits
// 16-30; the function ends at D3DVS_END().
DWORD FunctionPayload(DWORD token) {
    // The mask keeps bit 31, which must be clear, and the low word, which must be 0xFFFE.
    // 0x0003FFFE is thus a comment with 3 DWORDs after it, while 0x8003FFFE is not a comment.
    return (token & 0x8000FFFF) == 0x0000FFFE ? token >> 16 & 0x7FFF : 0;
}
constexpr DWORD FunctionEnd = 0x0000FFFF;

} // namespace

// The result applies to a single call of that method, and a second setting for the same pair
// replaces the first. Since Call looks it up as the call happens, it must be set beforehand.
void RecordingDevice::SetResult(DeviceMethod method, int nthCall, HRESULT hr) {
    results[{method, nthCall}] = hr;
}

// The device's methods all end up here, so counting, the choice of result and logging happen in
// one place. The count goes up before the lookup and so includes the current call. A call without
// a chosen result succeeds, and one chosen to fail is counted and logged like the others.
HRESULT RecordingDevice::Call(DeviceMethod method, const std::string& call) {
    const int nth = ++calls[method];
    const auto chosen = results.find({method, nth});
    const HRESULT hr = chosen != results.end() ? chosen->second : D3D_OK;
    Log(call + " -> " + Hex(static_cast<uint32_t>(hr)));
    return hr;
}

// The rectangles are logged as a pointer only; their contents are not read.
HRESULT RecordingDevice::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                               float Z, DWORD Stencil) {
    return Call(DeviceMethod::Clear, "Clear(" + std::to_string(Count) + ", " + Pointer(pRects) +
                                         ", " + Hex(Flags) + ", " + Hex(Color) + ", " +
                                         Float(Z) + ", " + std::to_string(Stencil) + ")");
}

HRESULT RecordingDevice::BeginScene() {
    return Call(DeviceMethod::BeginScene, "BeginScene()");
}

HRESULT RecordingDevice::EndScene() {
    return Call(DeviceMethod::EndScene, "EndScene()");
}

HRESULT RecordingDevice::Present(const RECT* pSourceRect, const RECT* pDestRect,
                                 HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) {
    return Call(DeviceMethod::Present,
                "Present(" + Pointer(pSourceRect) + ", " + Pointer(pDestRect) + ", " +
                    Handle(hDestWindowOverride) + ", " + Pointer(pDirtyRegion) + ")");
}

// The value is logged as a decimal integer, even for states that carry a float's bits: 1.0f reads
// 1065353216.
HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    return Call(DeviceMethod::SetRenderState,
                "SetRenderState(" + std::to_string(State) + ", " + std::to_string(Value) + ")");
}

HRESULT RecordingDevice::CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction,
                                            DWORD* pHandle, DWORD Usage) {
    // Both token streams are read into text before Call decides the result, so they must be
    // readable even when the call is set to fail.
    const HRESULT hr = Call(
        DeviceMethod::CreateVertexShader,
        "CreateVertexShader(" + ReadTokens(pDeclaration, DeclarationEnd, DeclarationPayload) +
            ", " + ReadTokens(pFunction, FunctionEnd, FunctionPayload) + ", " +
            (pHandle == nullptr ? "null" : "handle") + ", " + Hex(Usage) + ")");
    // A call chosen to fail leaves the caller's variable untouched.
    if (!FAILED(hr) && pHandle != nullptr)
        *pHandle = CreatedShaderHandle;
    return hr;
}

HRESULT RecordingDevice::SetVertexShaderConstant(DWORD Register, const void* pConstantData,
                                                 DWORD ConstantCount) {
    std::vector<std::string> floats;
    const auto* data = static_cast<const float*>(pConstantData);
    // A constant register holds four floats, so a count of 2 logs 8 values and needs that many
    // behind the pointer; a count of 0 reads nothing.
    for (DWORD i = 0; i < 4 * ConstantCount; ++i)
        floats.push_back(Float(data[i]));
    return Call(DeviceMethod::SetVertexShaderConstant,
                "SetVertexShaderConstant(" + std::to_string(Register) + ", " + List(floats) +
                    ", " + std::to_string(ConstantCount) + ")");
}

HRESULT RecordingDevice::SetVertexShader(DWORD Handle) {
    return Call(DeviceMethod::SetVertexShader, "SetVertexShader(" + Hex(Handle) + ")");
}

HRESULT RecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                         const void* pVertexStreamZeroData,
                                         UINT VertexStreamZeroStride) {
    // The vertices are not read, so a change in their contents does not show in the log.
    return Call(DeviceMethod::DrawPrimitiveUP,
                "DrawPrimitiveUP(" + std::to_string(PrimitiveType) + ", " +
                    std::to_string(PrimitiveCount) + ", " + Pointer(pVertexStreamZeroData) +
                    ", " + std::to_string(VertexStreamZeroStride) + ")");
}

HRESULT RecordingDevice::DeleteVertexShader(DWORD Handle) {
    return Call(DeviceMethod::DeleteVertexShader, "DeleteVertexShader(" + Hex(Handle) + ")");
}

// Created on the first call and never destroyed, so destructors that run at exit can still call
// it. Callers share this one object, and with it the call counts and the chosen results.
RecordingDevice& Device() {
    static auto* device = new RecordingDevice;
    return *device;
}

} // namespace layer
