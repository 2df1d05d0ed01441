// The Direct3D 8 model refuses device configurations as the platform documents, reports
// the misuse of its objects and the calls it does not model as model errors, sees texels
// written outside a texture's rows or through a read-only lock, and keeps the calls that draw
// as values. (What it answers where the runtime answers too, contract/ compares with Wine's
// d3d8.)
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/module_control.h"
#include "linuxlayer/control/trace.h"
#include "tests/support/model_window.h"
#include "tests/support/named_cases.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using ::PrintTo; // for the cases' names

class D3dModel : public testing::Test {
protected:
    void SetUp() override {
        layer::ResetD3d();
        layer::ResetModules();
        layer::ResetModelErrors();
        module = LoadLibraryExA("d3d8.dll", nullptr, 0);
        using Create = IDirect3D8* (*)(UINT);
        const auto create = reinterpret_cast<Create>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "Direct3DCreate8")));
        d3d = create(D3D_SDK_VERSION);
        window = ModelWindow(0, 1024, 768);
        ASSERT_NE(d3d, nullptr);
    }
    void TearDown() override {
        if (d3d->Release() == 0) {
            FreeLibrary(module);
        }
    }

    IDirect3DDevice8* Create(DWORD flags, D3DPRESENT_PARAMETERS parameters);
    // A texture of a new full-screen device, which `device` then holds.
    IDirect3DTexture8* NewTexture(UINT side, D3DFORMAT format);

    HMODULE module = nullptr;
    IDirect3D8* d3d = nullptr;
    HWND window = nullptr;
    IDirect3DDevice8* device = nullptr;
};

IDirect3DDevice8* D3dModel::Create(DWORD flags, D3DPRESENT_PARAMETERS parameters) {
    IDirect3DDevice8* created = nullptr;
    return SUCCEEDED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, flags, &parameters, &created))
               ? created
               : nullptr;
}

// Valid on the default adapter; each case below changes them in one way that is not.
D3DPRESENT_PARAMETERS FullScreen() {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 640;
    p.BackBufferHeight = 480;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 2;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24X8;
    p.FullScreen_RefreshRateInHz = 60;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    return p;
}

IDirect3DTexture8* D3dModel::NewTexture(UINT side, D3DFORMAT format) {
    device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    IDirect3DTexture8* texture = nullptr;
    if (device != nullptr) {
        device->CreateTexture(side, side, 1, 0, format, D3DPOOL_MANAGED, &texture);
    }
    return texture;
}

// On the device window, of its client size, in step with the retrace.
D3DPRESENT_PARAMETERS Windowed() {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    p.Windowed = TRUE;
    return p;
}

struct Refusal {
    const char* name;
    D3DPRESENT_PARAMETERS parameters;
    DWORD flags;
    HRESULT result;
    std::string reason;
};

Refusal Refused(const char* name, D3DPRESENT_PARAMETERS base,
                const std::function<void(D3DPRESENT_PARAMETERS&)>& change, HRESULT result,
                std::string reason, DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING) {
    change(base);
    return {name, base, flags, result, std::move(reason)};
}

class DeviceRefusal : public D3dModel, public testing::WithParamInterface<Refusal> {};

TEST_P(DeviceRefusal, HasItsResultAndReason) {
    const Refusal& refusal = GetParam();
    EXPECT_EQ(Create(refusal.flags, refusal.parameters), nullptr);
    ASSERT_EQ(layer::DeviceCreations().size(), 1u);
    EXPECT_EQ(layer::DeviceCreations().front().result, refusal.result);
    EXPECT_THAT(layer::DeviceCreations().front().refusal, HasSubstr(refusal.reason));
}

constexpr HRESULT Invalid = D3DERR_INVALIDCALL;
constexpr HRESULT NotAvailable = D3DERR_NOTAVAILABLE;

const auto Same = [](D3DPRESENT_PARAMETERS&) {};

INSTANTIATE_TEST_SUITE_P(
    CreateDevice, DeviceRefusal,
    testing::Values(
        Refused("NoVertexProcessing", FullScreen(), Same, Invalid,
                "no single vertex processing", 0),
        Refused("TwoVertexProcessings", FullScreen(), Same, Invalid,
                "no single vertex processing",
                D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING),
        Refused(
            "FourBackBuffers", FullScreen(), [](auto& p) { p.BackBufferCount = 4; }, Invalid,
            "more than 3"),
        Refused(
            "CopyingTwoBackBuffers", FullScreen(),
            [](auto& p) { p.SwapEffect = D3DSWAPEFFECT_COPY; }, Invalid,
            "more than one back buffer"),
        Refused(
            "NoSuchMode", FullScreen(), [](auto& p) { p.BackBufferWidth = 641; }, NotAvailable,
            "no full-screen mode 641x480"),
        Refused(
            "NoSuchModeFormat", FullScreen(),
            [](auto& p) { p.BackBufferFormat = D3DFMT_X1R5G5B5; }, NotAvailable,
            "no full-screen mode"),
        Refused(
            "NoSuchRefreshRate", FullScreen(),
            [](auto& p) { p.FullScreen_RefreshRateInHz = 75; }, NotAvailable, "at 75 Hz"),
        Refused(
            "NoSuchInterval", FullScreen(),
            [](auto& p) { p.FullScreen_PresentationInterval = 2; }, Invalid, "interval 0x2"),
        Refused(
            "NoSuchDepthFormat", FullScreen(),
            [](auto& p) { p.AutoDepthStencilFormat = D3DFMT_D24X4S4; }, Invalid,
            "depth buffer"),
        Refused(
            "WindowedInAnotherFormat", Windowed(),
            [](auto& p) { p.BackBufferFormat = D3DFMT_R5G6B5; }, Invalid,
            "not in the desktop's"),
        Refused(
            "WindowedWithARefreshRate", Windowed(),
            [](auto& p) { p.FullScreen_RefreshRateInHz = 60; }, Invalid, "refresh rate"),
        Refused(
            "WindowedWithAnInterval", Windowed(),
            [](auto& p) { p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE; },
            Invalid, "presentation interval"),
        Refused(
            "NoWindow", Windowed(),
            [](auto& p) { p.hDeviceWindow = reinterpret_cast<HWND>(0x1234); }, Invalid,
            "is not a window")),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(D3dModel, AWindowedDeviceWithoutASizeTakesTheClientArea) {
    device = Create(D3DCREATE_SOFTWARE_VERTEXPROCESSING, Windowed());
    ASSERT_NE(device, nullptr);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(device->GetDisplayMode(&mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}

TEST_F(D3dModel, UsingOrReleasingAnObjectAfterItsLastReferenceIsAModelError) {
    device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    device->Release();
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("Clear on device:1 after its last reference",
                            "Release of device:1 after its last reference"));
}

TEST_F(D3dModel, ALockedTextureMayBeNeitherBoundNorReleased) {
    IDirect3DTexture8* texture = NewTexture(4, D3DFMT_A8R8G8B8);
    ASSERT_NE(texture, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(device->SetTexture(0, texture), D3DERR_INVALIDCALL);
    texture->Release();
    device->Release();
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("texture:1 bound while locked", "texture:1 released while locked"));
    EXPECT_THAT(layer::LiveObjects(), ElementsAre("d3d:1"));
}

TEST_F(D3dModel, BytesWrittenBesideTheTexelsAreAModelError) {
    layer::D3d().pitchPadding = 8;
    IDirect3DTexture8* texture = NewTexture(2, D3DFMT_R5G6B5);
    ASSERT_NE(texture, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 12);
    static_cast<uint8_t*>(locked.pBits)[4] = 0; // the first byte of row 0's padding
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    texture->Release();
    device->Release();
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("texture:1 written outside its texels, at byte 4 of rows 12 bytes "
                            "apart"));
}

// Reading through a read-only lock is as good as any; writing is a model error.
TEST_F(D3dModel, WritingThroughAReadOnlyLockIsAModelError) {
    IDirect3DTexture8* texture = NewTexture(2, D3DFMT_R5G6B5);
    ASSERT_NE(texture, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint8_t first = static_cast<const uint8_t*>(locked.pBits)[0];
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    static_cast<uint8_t*>(locked.pBits)[0] = static_cast<uint8_t>(first + 1);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    texture->Release();
    device->Release();
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("texture:1 written through a read-only lock"));
}

// A result that a test chose is the call's answer, and the call's own rule does not run: a
// scene ended outside one answers the chosen result, and a texture that fits but is made
// to fail is not made.
TEST_F(D3dModel, AResultATestChoseComesBeforeTheCallsOwnRule) {
    device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    layer::SetEveryResult(layer::D3dCall::EndScene, D3DERR_DEVICELOST);
    EXPECT_EQ(device->EndScene(), D3DERR_DEVICELOST);
    layer::SetResult(layer::D3dCall::CreateTexture, 1, D3DERR_OUTOFVIDEOMEMORY);
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(texture, nullptr);
    EXPECT_THAT(layer::Events(),
                testing::IsSupersetOf({"EndScene() -> 0x88760868",
                                       "CreateTexture(4, 4, 1, 0x0, R5G6B5, MANAGED) -> "
                                       "0x8876017c"}));
    device->Release();
    EXPECT_THAT(layer::LiveObjects(), ElementsAre("d3d:1"));
}

// Each call as the device read it, refused ones too; nothing while the layer does not record.
TEST_F(D3dModel, KeepsTheCallsThatDrawAsValuesWhileTheLayerRecords) {
    device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    // Stream 0 with a position, then c0 whose first float has the end token's bits.
    const DWORD declaration[] = {0x20000000, 0x40020000, 0x82000000, 0xFFFFFFFF,
                                 0,          0,          0,          0xFFFFFFFF};
    const DWORD function[] = {0xFFFE0101, 0x0000FFFF}; // vs.1.1, no instruction
    DWORD shader = 0;
    ASSERT_EQ(device->CreateVertexShader(declaration, function, &shader, 0), D3D_OK);
    const float constants[8] = {1, 2, 3, 4, 0.5f, -0.25f, 1e-9f, 1e9f};
    const char vertices[48] = {};
    const auto drawCalls = [&] {
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetVertexShaderConstant(4, constants, 2);
        device->SetVertexShaderConstant(95, constants, 2); // past the 96 registers
        device->SetVertexShader(shader);
        device->SetVertexShader(shader + 1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices, 24);
    };
    drawCalls();
    layer::SetRecording(false);
    drawCalls();
    layer::SetRecording(true);

    const layer::DrawingCalls& drawing = layer::Drawing();
    EXPECT_THAT(drawing.shaderCreations, ElementsAre(layer::ShaderCreation{
                                             {std::begin(declaration), std::end(declaration)},
                                             {std::begin(function), std::end(function)},
                                             0,
                                             D3D_OK,
                                             shader}));
    EXPECT_THAT(drawing.renderStates,
                ElementsAre(layer::RenderState{D3DRS_CULLMODE, D3DCULL_NONE, D3D_OK}));
    const std::vector<float> floats(std::begin(constants), std::end(constants));
    EXPECT_THAT(drawing.shaderConstants,
                ElementsAre(layer::ShaderConstants{4, 2, floats, D3D_OK},
                            layer::ShaderConstants{95, 2, floats, D3DERR_INVALIDCALL}));
    EXPECT_THAT(drawing.shaderSelections,
                ElementsAre(layer::ShaderSelection{shader, D3D_OK},
                            layer::ShaderSelection{shader + 1, D3DERR_INVALIDCALL}));
    EXPECT_THAT(drawing.draws,
                ElementsAre(layer::Draw{D3DPT_TRIANGLEFAN, 2, vertices, 24, D3D_OK}));
    device->DeleteVertexShader(shader);
    device->Release();
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}

// What the contract does not ask of the runtime, the model does not make up: each call is
// refused as an invalid call with a model error.
TEST_F(D3dModel, CallsBeyondWhatTheContractChecksAreModelErrors) {
    device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(4, 4, 2, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    const DWORD declaration[] = {0x20000000, 0x40020000, 0xFFFFFFFF};
    // vs.1.1, add r0, v0, c1: another instruction than the demo's mov and dp4. Its
    // parameter tokens are read one by one to the end token, c1's too, whose low bits are
    // mov's opcode.
    const DWORD function[] = {0xFFFE0101, 0x00000002, 0x800F0000,
                              0x90E40000, 0xA0E40001, 0x0000FFFF};
    DWORD shader = 0;
    EXPECT_EQ(device->CreateVertexShader(declaration, function, &shader, 0),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(layer::Drawing().shaderCreations.size(), 1u);
    EXPECT_THAT(layer::Drawing().shaderCreations[0].function,
                testing::ElementsAreArray(function));
    D3DPRESENT_PARAMETERS other = FullScreen();
    other.BackBufferWidth = 800;
    other.BackBufferHeight = 600;
    EXPECT_EQ(device->Reset(&other), D3DERR_INVALIDCALL);
    device->Release();
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("CreateTexture of 0 levels: the model holds single-level textures",
                            "CreateTexture of 2 levels: the model holds single-level textures",
                            HasSubstr("vertex shader instruction 0x2 at token 1"),
                            HasSubstr("the model resets a device to the parameters it has")));
}

TEST_F(D3dModel, D3d8UnloadedUnderItsObjectsIsAModelError) {
    FreeLibrary(module);
    EXPECT_EQ(d3d->GetAdapterModeCount(0), 0u);
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("d3d8.dll unloaded while d3d:1 still have references",
                            "GetAdapterModeCount while d3d8.dll is not loaded"));
    module = LoadLibraryExA("d3d8.dll", nullptr, 0);
}

} // namespace
