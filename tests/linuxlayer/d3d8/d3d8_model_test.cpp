// The Direct3D 8 model refuses device configurations as the platform documents, reports
// the misuse of its objects and the calls it does not model as model errors, sees texels
// written outside a texture's rows or through a read-only lock, and keeps the calls that draw
// as values. (What it answers where the runtime answers too, contract/ compares with Wine's
// d3d8.)
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/module_control.h"
#include "linuxlayer/control/trace.h"
#include "tests/support/heap_watcher.h"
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

// Gives each test a freshly reset model, d3d8.dll loaded through the layer, a Direct3D object and
// a window with a client area of 1024x768. Devices and textures are the test's own to release.
class D3dModel : public testing::Test {
protected:
    void SetUp() override {
        // The model's state is global and outlives a test, so it is reset before anything is made.
        // The tests rely on this when they name objects: the first texture of a test is texture:1
        // and its first device device:1.
        layer::ResetD3d();
        layer::ResetModules();
        layer::ResetModelErrors();
        module = LoadLibraryExA("d3d8.dll", nullptr, 0);
        using Create = IDirect3D8* (*)(UINT);
        // GetProcAddress returns a general function pointer. The step through void (*)() is the
        // usual way to cast it to another signature without a compiler warning about mismatched
        // function types.
        const auto create = reinterpret_cast<Create>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "Direct3DCreate8")));
        d3d = create(D3D_SDK_VERSION);
        window = ModelWindow(0, 1024, 768);
        ASSERT_NE(d3d, nullptr);
    }
    void TearDown() override {
        // The module is freed only when this was the last reference. A device that a test left
        // alive holds the Direct3D object, and unloading d3d8.dll under live objects would itself
        // be a model error.
        if (d3d->Release() == 0) {
            FreeLibrary(module);
        }
    }

    // Makes a device on adapter 0 and the fixture's window, or answers null if it is refused. The
    // result code is dropped here; a test that needs it reads it from layer::DeviceCreations().
    IDirect3DDevice8* Create(DWORD flags, D3DPRESENT_PARAMETERS parameters);
    // A texture of a new full-screen device, which `device` then holds.
    IDirect3DTexture8* NewTexture(UINT side, D3DFORMAT format);

    HMODULE module = nullptr;
    IDirect3D8* d3d = nullptr;
    HWND window = nullptr;
    // Set by the test or by NewTexture. TearDown of this class does not release it.
    IDirect3DDevice8* device = nullptr;
};

// The parameters come by value because CreateDevice takes a pointer it may write through, as the
// runtime does when it fills in a windowed device's size. The caller's record stays as it was.
IDirect3DDevice8* D3dModel::Create(DWORD flags, D3DPRESENT_PARAMETERS parameters) {
    IDirect3DDevice8* created = nullptr;
    return SUCCEEDED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, flags, &parameters, &created))
               ? created
               : nullptr;
}

// Valid on the default adapter; each case below changes them in one way that is not.
D3DPRESENT_PARAMETERS FullScreen() {
    // What is not set below stays zero: the device is full-screen, and with no device window
    // named, the focus window given to CreateDevice is used.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 640;
    p.BackBufferHeight = 480;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    // Two back buffers are allowed with FLIP but not with COPY, so the case that changes only the
    // swap effect is refused for exactly that reason.
    p.BackBufferCount = 2;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24X8;
    p.FullScreen_RefreshRateInHz = 60;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    return p;
}

// Null if either the device or the texture is refused, so a test need only check the texture
// before it uses both. The test then has two references to release, the texture's and the
// device's.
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
    // Width and height stay 0, which asks for the size of the window's client area. The refresh
    // rate and the presentation interval stay 0 as well; two of the refusals below come from
    // setting one of them.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    p.Windowed = TRUE;
    return p;
}

// One configuration that CreateDevice must refuse: the parameters already changed, the flags, and
// the two things expected, the result code and a part of the reason that the model keeps.
struct Refusal {
    const char* name;
    D3DPRESENT_PARAMETERS parameters;
    DWORD flags;
    HRESULT result;
    // Matched as a substring, so it needs to hold only the words that set this refusal apart from
    // the others.
    std::string reason;
};

// Applies the change to its own copy of the base, so cases do not affect one another. The flags
// come last with a default because just the two cases about vertex processing need others.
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
    // A refused creation is recorded like any other. The size is asserted first because front() on
    // an empty list is undefined, and a single entry shows that the reason belongs to this call.
    ASSERT_EQ(layer::DeviceCreations().size(), 1u);
    EXPECT_EQ(layer::DeviceCreations().front().result, refusal.result);
    EXPECT_THAT(layer::DeviceCreations().front().refusal, HasSubstr(refusal.reason));
}

constexpr HRESULT Invalid = D3DERR_INVALIDCALL;
constexpr HRESULT NotAvailable = D3DERR_NOTAVAILABLE;

// For the cases where the flags alone are at fault and the parameters stay valid.
const auto Same = [](D3DPRESENT_PARAMETERS&) {};

// Each case departs from a valid base in one respect, so the reason can come from that alone.
// Intervals are bits: 0x2 is an interval the adapter lacks, and 0x3 joins it with 0x1, which
// FullScreen() uses with success, so one valid bit does not save the pair. The refusals about
// modes and refresh rates answer NotAvailable, the others Invalid.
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
            "TwoIntervalsOfWhichTheAdapterHasOne", FullScreen(),
            [](auto& p) { p.FullScreen_PresentationInterval = 0x3; }, Invalid, "interval 0x3"),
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

// Windowed() names no size, and the device must still be made, without a model error. The display
// mode is then the desktop's, whose format a windowed back buffer has to share. The release must
// reach 0, as nothing else refers to the device.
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
    // Under the real runtime this pointer would be dangling. The model still knows the object,
    // refuses the call and notes its name, which is what makes the misuse visible.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // The count is already 0, so this is one release too many and is noted as an error of its own,
    // after that of Clear.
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
    // The refusal leaves stage 0 empty, so the binding does not keep the texture alive past the
    // release below.
    EXPECT_EQ(device->SetTexture(0, texture), D3DERR_INVALIDCALL);
    texture->Release();
    device->Release();
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("texture:1 bound while locked", "texture:1 released while locked"));
    // Both misuses are noted, yet both releases took effect: the texture and the device are gone,
    // and what remains is the Direct3D object that TearDown releases.
    EXPECT_THAT(layer::LiveObjects(), ElementsAre("d3d:1"));
}

// A 2x2 R5G6B5 texture, each row 4 bytes of texels in a pitch of 4 + padding, then a tail
// of 4096 guard bytes: a byte written anywhere but in the texels is a model error naming
// the first such byte, in the padding or in the tail, from its first byte to its last.
struct GuardCase {
    // Printed as the name of the test instance, so it may hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    // Bytes added after the 4 bytes of texels in each row, through the model's pitchPadding.
    INT padding;
    // Offsets from pBits, counted across rows and padding alike.
    std::vector<size_t> written;
    long firstOverwritten; // -1: none
};

// With a padding of 8 the pitch is 12: texels lie at 0 to 3 and 12 to 15, padding at 4 to 11 and
// 16 to 23, and the tail runs from 24 to 24 + 4095. With no padding the texels are bytes 0 to 7
// and the tail starts at 8. Some cases also write a texel byte, which must not be the one
// reported.
const GuardCase GuardCases[] = {
    {"every_texel", 8, {0, 1, 2, 3, 12, 13, 14, 15}, -1},
    {"first_padding_byte", 8, {4}, 4},
    {"last_rows_last_padding_byte", 8, {0, 23}, 23},
    {"first_tail_byte", 8, {24}, 24},
    {"last_tail_byte", 8, {24 + 4095}, 24 + 4095},
    {"first_tail_byte_unpadded", 0, {0, 7, 8}, 8},
    {"last_tail_byte_unpadded", 0, {8 + 4095}, 8 + 4095},
};

class TextureGuard : public D3dModel, public testing::WithParamInterface<GuardCase> {};

TEST_P(TextureGuard, BytesWrittenBesideTheTexelsAreAModelError) {
    // Set before the texture is made, so that its rows have this padding from the start.
    layer::D3d().pitchPadding = GetParam().padding;
    IDirect3DTexture8* texture = NewTexture(2, D3DFMT_R5G6B5);
    ASSERT_NE(texture, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 4 + GetParam().padding);
    // The byte written is 0, so a guard byte has to hold something else for the write to be
    // noticed.
    for (size_t at : GetParam().written) {
        static_cast<uint8_t*>(locked.pBits)[at] = 0;
    }
    // Writing beside the texels does not change the answer of UnlockRect: the program sees
    // success, and the misuse shows in the model's errors.
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    texture->Release();
    device->Release();
    // Checked after both releases, so the test also shows that the same stray write is reported
    // once and not again when the texture goes.
    if (GetParam().firstOverwritten < 0) {
        EXPECT_THAT(layer::ModelErrors(), IsEmpty());
    } else {
        EXPECT_THAT(layer::ModelErrors(),
                    ElementsAre("texture:1 written outside its texels, at byte " +
                                std::to_string(GetParam().firstOverwritten) + " of rows " +
                                std::to_string(locked.Pitch) + " bytes apart"));
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, TextureGuard, testing::ValuesIn(GuardCases),
                         testing::PrintToStringParamName());

// A released texture's texels stay for a test to read, those released last first, until
// the released textures hold ReleasedTextureBytes; reading one whose texels went is a
// model error. However many textures a program makes and releases, the model's heap holds
// no more than that beside the live ones and the objects' own records.
TEST_F(D3dModel, KeepsTheTexelsOfTheTexturesReleasedLastWithinABound) {
    device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    // The assertions in this lambda need it to return void, and a failed one leaves the lambda but
    // not the test. The texture is released on the way out, so one call adds one texture to those
    // the model keeps.
    const auto makeAndRelease = [&](UINT side, uint8_t firstByte) {
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(
            device->CreateTexture(side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Changes the lowest byte of the first texel on a little-endian machine. The other three
        // keep the 0xCD that fresh texels hold, so 0x11 reads back as 0xCDCDCD11.
        static_cast<uint8_t*>(locked.pBits)[0] = firstByte;
        texture->UnlockRect(0);
        texture->Release();
    };
    makeAndRelease(2, 0x11); // texture:1
    EXPECT_EQ(layer::Texture("texture:1").texels.at(0), 0xCDCDCD11u);
    // 4 MiB and a 4 KiB tail each: the fourth takes the kept bytes past the bound, so the
    // first two textures go.
    for (uint8_t i = 0; i < 4; ++i) {
        makeAndRelease(1024, static_cast<uint8_t>(0x20 + i));
    }
    // Checked before the reads of dropped textures below: dropping texels is no error, reading
    // them afterwards is.
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
    EXPECT_EQ(layer::Texture("texture:3").texels.at(0), 0xCDCDCD21u);
    EXPECT_EQ(layer::Texture("texture:5").texels.at(0), 0xCDCDCD23u);
    // Read in the order 2, then 1, which is also the order in which the errors are expected.
    EXPECT_THAT(layer::Texture("texture:2").texels, IsEmpty());
    EXPECT_THAT(layer::Texture("texture:1").texels, IsEmpty());
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("texture:2 read after its release, when the model no longer "
                            "keeps its texels",
                            "texture:1 read after its release, when the model no longer "
                            "keeps its texels"));
    // Clears the two errors provoked on purpose, so that the check at the end of the test speaks
    // of the second half alone.
    layer::ResetModelErrors();

    // The records of calls grow with each call and would count towards the heap's peak, which is
    // meant to show the textures.
    layer::SetRecording(false);
    heap_watcher::Start();
    // Forty textures of 4 MiB come to 160 MiB of texels, so a model that kept them all would be
    // far over the limit checked below.
    for (int i = 0; i < 40; ++i) {
        makeAndRelease(1024, 0);
    }
    heap_watcher::Stop();
    // The released textures kept, one live texture of 4 MiB and a mebibyte for the rest.
    EXPECT_LE(heap_watcher::PeakBytes(), layer::ReleasedTextureBytes + (size_t{5} << 20));
    // Recording is a setting of the whole layer, so it is put back before the test goes on.
    layer::SetRecording(true);
    device->Release();
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}

// Reading through a read-only lock is as good as any; writing is a model error.
TEST_F(D3dModel, WritingThroughAReadOnlyLockIsAModelError) {
    IDirect3DTexture8* texture = NewTexture(2, D3DFMT_R5G6B5);
    ASSERT_NE(texture, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Reads through the lock and keeps the value for the write below. The error list must still be
    // empty after this first unlock.
    const uint8_t first = static_cast<const uint8_t*>(locked.pBits)[0];
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // One more than the byte read, wrapping from 0xFF to 0, so the byte differs from what was
    // there whatever it was.
    static_cast<uint8_t*>(locked.pBits)[0] = static_cast<uint8_t>(first + 1);
    // The unlock succeeds in spite of the write; the misuse appears only among the model errors.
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
    // Holds for all calls of EndScene from here on, whereas SetResult below picks out a call by
    // number, here the first CreateTexture.
    layer::SetEveryResult(layer::D3dCall::EndScene, D3DERR_DEVICELOST);
    EXPECT_EQ(device->EndScene(), D3DERR_DEVICELOST);
    layer::SetResult(layer::D3dCall::CreateTexture, 1, D3DERR_OUTOFVIDEOMEMORY);
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
              D3DERR_OUTOFVIDEOMEMORY);
    // The arguments are valid and the model would otherwise make the texture, so a null pointer
    // shows that the chosen failure came first.
    EXPECT_EQ(texture, nullptr);
    // The list of events also holds the creation of the device, so only the presence of these two
    // is asked. Both show the chosen result as the call's answer.
    EXPECT_THAT(layer::Events(),
                testing::IsSupersetOf({"EndScene() -> 0x88760868",
                                       "CreateTexture(4, 4, 1, 0x0, R5G6B5, MANAGED) -> "
                                       "0x8876017c"}));
    device->Release();
    // No texture is left behind by the call that was made to fail.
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
    // Two registers of four floats. The last values are very small and very large, so the traced
    // text has to use exponents and enough digits.
    const float constants[8] = {1, 2, 3, 4, 0.5f, -0.25f, 1e-9f, 1e9f};
    const char vertices[48] = {};
    // Makes valid and refused calls alike, and is run twice: first while the layer records, then
    // while it does not.
    const auto drawCalls = [&] {
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetVertexShaderConstant(4, constants, 2);
        // Registers run from 0 to 95, so two of them from 95 would need register 96, and the call
        // is refused whole.
        device->SetVertexShaderConstant(95, constants, 2); // past the 96 registers
        device->SetVertexShader(shader);
        // A handle that no creation gave out, so the selection is refused.
        device->SetVertexShader(shader + 1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices, 24);
        // AddRef and Release trace through Log itself, which alone keeps them out.
        device->AddRef();
        device->Release();
    };
    drawCalls();
    const size_t traced = layer::Events().size();
    layer::SetRecording(false);
    drawCalls();
    layer::SetRecording(true);
    // The second run must add no event. The lists compared below have no room for its calls
    // either, as each expects those of the first run alone.
    EXPECT_EQ(layer::Events().size(), traced);
    // Each float with the digits that read back as the same float.
    EXPECT_THAT(layer::Events(),
                testing::Contains("SetVertexShaderConstant(4, {1, 2, 3, 4, 0.5, -0.25, "
                                  "9.99999972e-10, 1e+09}, 2) -> 0x0"));

    const layer::DrawingCalls& drawing = layer::Drawing();
    // The 0 is the usage passed to CreateVertexShader. The shader was created once, before
    // drawCalls, so there is a single entry.
    EXPECT_THAT(drawing.shaderCreations, ElementsAre(layer::ShaderCreation{
                                             {std::begin(declaration), std::end(declaration)},
                                             {std::begin(function), std::end(function)},
                                             0,
                                             D3D_OK,
                                             shader}));
    EXPECT_THAT(drawing.renderStates,
                ElementsAre(layer::RenderState{D3DRS_CULLMODE, D3DCULL_NONE, D3D_OK}));
    const std::vector<float> floats(std::begin(constants), std::end(constants));
    // The refused call is kept with all its floats and its own result, so a test can see what a
    // program tried to set.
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
    // The two refused calls of each run are refusals that the runtime makes too, so they count as
    // no misuse of the model.
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}

// What the contract does not ask of the runtime, the model does not make up: each call is
// refused as an invalid call with a model error.
TEST_F(D3dModel, CallsBeyondWhatTheContractChecksAreModelErrors) {
    device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    IDirect3DTexture8* texture = nullptr;
    // In Direct3D, 0 levels asks for the whole chain down to 1x1 and 2 asks for the first two; the
    // model holds neither.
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
    // A refused creation is kept as well. Its function is compared with all six tokens, so reading
    // went on past the unknown instruction to the end token.
    ASSERT_EQ(layer::Drawing().shaderCreations.size(), 1u);
    EXPECT_THAT(layer::Drawing().shaderCreations[0].function,
                testing::ElementsAreArray(function));
    // Valid in itself, and a device can be created with it, as the test of display modes does. It
    // is refused here because it differs from what this device was made with.
    D3DPRESENT_PARAMETERS other = FullScreen();
    other.BackBufferWidth = 800;
    other.BackBufferHeight = 600;
    EXPECT_EQ(device->Reset(&other), D3DERR_INVALIDCALL);
    device->Release();
    // The errors come in the order of the calls. In the shader's, token 0 is the version, so the
    // instruction stands at token 1.
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("CreateTexture of 0 levels: the model holds single-level textures",
                            "CreateTexture of 2 levels: the model holds single-level textures",
                            HasSubstr("vertex shader instruction 0x2 at token 1"),
                            HasSubstr("the model resets a device to the parameters it has")));
}

// Vertex processing in hardware needs the adapter's transform in hardware; in software it
// runs on any adapter.
TEST_F(D3dModel, HardwareVertexProcessingNeedsAHardwareTransform) {
    // Clears all the device capability bits, the one for transform and lighting in hardware among
    // them.
    layer::D3d().caps.DevCaps = 0;
    EXPECT_EQ(Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen()), nullptr);
    // Looked at before the second device is made, while the refused creation is still the only
    // entry.
    ASSERT_EQ(layer::DeviceCreations().size(), 1u);
    EXPECT_THAT(layer::DeviceCreations()[0].refusal,
                HasSubstr("an adapter without hardware transform"));
    // The same parameters on the same adapter, so the vertex processing flag alone makes the
    // difference.
    device = Create(D3DCREATE_SOFTWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    device->Release();
}

// The default adapter draws into a back buffer with alpha on the display format without.
TEST_F(D3dModel, ABackBufferWithAlphaGoesWithTheDisplayFormatWithout) {
    for (const auto& [display, backBuffer] :
         {std::pair{D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5}, {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}}) {
        // The display format is the one without alpha, and the back buffer may add it. The second
        // check puts the format with alpha in both places, which is not available even in a
        // window. The format is streamed so that a failure tells which pair it was.
        EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, display, backBuffer, TRUE), D3D_OK)
            << backBuffer;
        EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, backBuffer, backBuffer, TRUE),
                  D3DERR_NOTAVAILABLE)
            << backBuffer;
    }
}

// Each adapter's caps, and each device's, name the adapter they are of.
TEST_F(D3dModel, CapsNameTheirAdapter) {
    // A second adapter, so that ordinal 1 exists. With adapter 0 alone, a model that left the
    // ordinal at zero would pass unnoticed.
    layer::D3d().adapterCount = 2;
    D3DCAPS8 caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.AdapterOrdinal, 1u);
    D3DPRESENT_PARAMETERS p = Windowed();
    // Called directly because the fixture's Create always takes adapter 0.
    ASSERT_EQ(d3d->CreateDevice(1, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                &p, &device),
              D3D_OK);
    // Cleared so that the ordinal checked next comes from the device and not from the call before.
    caps = {};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.AdapterOrdinal, 1u);
    device->Release();
}

// A Reset takes the device's state with it, its textures bound included; what another
// device holds in the default pool is no matter of this device's Reset.
TEST_F(D3dModel, AResetUnbindsTheTexturesAndMindsOnlyItsOwnDefaultPool) {
    IDirect3DTexture8* texture = NewTexture(4, D3DFMT_R5G6B5);
    ASSERT_NE(texture, nullptr);
    // Windowed, so it does not ask for a display mode of its own beside the full-screen device.
    IDirect3DDevice8* other = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, Windowed());
    ASSERT_NE(other, nullptr);
    IDirect3DTexture8* videoMemory = nullptr;
    // In Direct3D 8 a device cannot be reset while it has textures in the default pool. This one
    // belongs to the other device, so it must not stand in the way of the Reset below.
    ASSERT_EQ(other->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, &videoMemory),
              D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    // The same parameters as at creation, the ones for which the model carries out a Reset.
    D3DPRESENT_PARAMETERS same = FullScreen();
    EXPECT_EQ(device->Reset(&same), D3D_OK);
    // An empty name means that nothing is bound to the stage. The program's own reference to the
    // texture outlives the Reset and is released below.
    EXPECT_EQ(layer::BoundTexture("device:1", 0), "");
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    videoMemory->Release();
    other->Release();
    texture->Release();
    device->Release();
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}

// The adapter is in the mode of the full-screen device made first of those alive, and back
// in the desktop's once none is.
TEST_F(D3dModel, TheDisplayModeFollowsTheFullScreenDevicesAlive) {
    // Asks the adapter afresh at each call and gives the size as text, such as 640x480.
    const auto mode = [this] {
        D3DDISPLAYMODE current{};
        d3d->GetAdapterDisplayMode(0, &current);
        return std::to_string(current.Width) + "x" + std::to_string(current.Height);
    };
    IDirect3DDevice8* first = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    D3DPRESENT_PARAMETERS larger = FullScreen();
    larger.BackBufferWidth = 800;
    larger.BackBufferHeight = 600;
    // Made while the first device is alive, and larger, so that neither being newer nor being
    // larger decides the mode.
    IDirect3DDevice8* second = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, larger);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mode(), "640x480");
    first->Release();
    // The second device takes over without a call of its own: the release of the first is enough
    // to change the mode.
    EXPECT_EQ(mode(), "800x600");
    second->Release();
    EXPECT_EQ(mode(), "1024x768");
}

// A result that a test chose and that succeeds, though not D3D_OK, lets the call do its
// work, as a success of the runtime's does.
TEST_F(D3dModel, AChosenSuccessOtherThanD3dOkLetsTheCallGoOn) {
    device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    constexpr HRESULT OtherSuccess = 1; // S_FALSE
    // HRESULTs succeed when they are not negative, so 1 is a success. The model must test for
    // success and not for equality with D3D_OK, or it would skip the creation as it does for a
    // chosen failure.
    layer::SetResult(layer::D3dCall::CreateTexture, 1, OtherSuccess);
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
              OtherSuccess);
    // The texture has to be there, unlike after the chosen failure in the earlier test, since a
    // program that sees success will use the pointer.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Release(), 0u);
    device->Release();
    EXPECT_THAT(layer::LiveObjects(), ElementsAre("d3d:1"));
}

// The objects that the calls of the table below are made on: a full-screen device with a
// texture of its own and a vertex shader's declaration and function.
class ModelErrorCall : public D3dModel {
public:
    using D3dModel::Create;
    using D3dModel::d3d;
    using D3dModel::device;
    using D3dModel::window;

protected:
    void SetUp() override {
        // Comes first, as it makes the Direct3D object and the window that NewTexture needs.
        D3dModel::SetUp();
        texture = NewTexture(4, D3DFMT_A8R8G8B8);
        ASSERT_NE(texture, nullptr);
    }
    void TearDown() override {
        // A case may have released the texture already, and another Release would be a misuse of
        // its own. The model is therefore asked by name for the count, without a call on the
        // object.
        if (layer::References("texture:1") > 0) {
            // Some cases leave the texture locked, and releasing it in that state is a model
            // error. The result is not looked at, as in the other cases there is no lock to undo.
            texture->UnlockRect(0);
            texture->Release();
        }
        if (layer::References("device:1") > 0) {
            device->Release();
        }
        // Comes last: the device holds the Direct3D object, whose own release reaches 0, and so
        // frees the module, only once the device is gone.
        D3dModel::TearDown();
    }

public:
    // A texture of another device, which `device` did not make.
    IDirect3DTexture8* OtherDevicesTexture() {
        IDirect3DDevice8* other = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, Windowed());
        IDirect3DTexture8* made = nullptr;
        other->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &made);
        // The texture holds its device, so the device lives on until the caller releases the
        // texture, and the caller has just that one object to look after.
        other->Release();
        return made;
    }

    // texture:1 in the errors, made by `device`, unlocked and unbound when a case starts.
    IDirect3DTexture8* texture = nullptr;
};

constexpr DWORD Declaration[] = {0x20000000, 0x40020000, 0xFFFFFFFF};
constexpr DWORD Vs11 = 0xFFFE0101;
constexpr DWORD End = 0x0000FFFF;

// vs.1.1 with one instruction of the opcode given, r0 from v0 and c1, and the end token.
std::vector<DWORD> FunctionWith(DWORD opcode) {
    // The version is token 0 and the opcode token 1, which is the position the expected errors
    // name. The three parameter tokens are the same for each opcode, so the opcode is the only
    // thing that varies.
    return {Vs11, opcode, 0x800F0000, 0x90E40000, 0xA0E40001, End};
}

// Far more mov r0, v0 than the device reads before it gives up, and no end token.
std::vector<DWORD> EndlessFunction() {
    std::vector<DWORD> function{Vs11};
    // The version and then three tokens at a time, which stops at 5002. That is more than the 4096
    // tokens after which the device gives up, so it does not read past the end of the vector.
    while (function.size() < 5000) {
        function.insert(function.end(), {0x00000001, 0x800F0000, 0x90E40000});
    }
    return function;
}

// CreateTexture of a managed R5G6B5 texture, dropped again if made.
HRESULT CreateTextureOf(IDirect3DDevice8* device, UINT width, UINT height, UINT levels = 1,
                        DWORD usage = 0) {
    IDirect3DTexture8* made = nullptr;
    const HRESULT hr = device->CreateTexture(width, height, levels, usage, D3DFMT_R5G6B5,
                                             D3DPOOL_MANAGED, &made);
    // A texture made against expectation is released, so it cannot disturb the fixture's counts;
    // the case then fails on its answer alone.
    if (made != nullptr) {
        made->Release();
    }
    return hr;
}

HRESULT CreateShader(IDirect3DDevice8* device, const DWORD* declaration,
                     const std::vector<DWORD>& function) {
    // There is a place for the handle, so its absence cannot be the cause of a refusal. The handle
    // itself is dropped, as the cases that use this helper expect no shader.
    DWORD handle = 0;
    return device->CreateVertexShader(declaration, function.data(), &handle, 0);
}

// One call and what it must lead to: the value the program sees and the error the model notes.
struct ModelErrorCase {
    const char* name;
    // The call, made on the fixture's objects: its result, or the count it gave.
    std::function<long(ModelErrorCall&)> call;
    // An HRESULT for most calls, a reference or level count for some, and FALSE for FreeLibrary,
    // all widened to long so that one table can hold them.
    long answer;
    // The model error it makes, or "" where the model answers as the runtime does.
    std::string error;
};

// Has the same name as the function layer::ModelErrors, so calls of that function need their
// layer:: prefix.
class ModelErrors : public ModelErrorCall,
                    public testing::WithParamInterface<ModelErrorCase> {};

// Each call the model does not answer as the runtime would is refused and named, with the
// answer the program then sees; the cases without an error are the runtime's own refusals
// beside them, which must stay silent.
TEST_P(ModelErrors, NameEachCallThatTheModelRefuses) {
    const ModelErrorCase& refused = GetParam();
    EXPECT_EQ(refused.call(*this), refused.answer);
    if (refused.error.empty()) {
        EXPECT_THAT(layer::ModelErrors(), IsEmpty());
    } else {
        // Exactly one error, with the expected text somewhere in it. It is read before TearDown,
        // so what the clean-up does has no part in it.
        EXPECT_THAT(layer::ModelErrors(), ElementsAre(HasSubstr(refused.error)));
    }
}

using Fixture = ModelErrorCall;

// The name of each case becomes part of its test's name, so names must be unique and hold only
// letters, digits and underscores. An empty error marks a case where the model must stay silent.
INSTANTIATE_TEST_SUITE_P(
    D3dModel, ModelErrors,
    testing::Values(
        ModelErrorCase{
            "AnInstructionOfVs1ThatTheModelDoesNotRead",
            [](Fixture& f) { return CreateShader(f.device, Declaration, FunctionWith(2)); },
            Invalid,
            "vertex shader instruction 0x2 at token 1: the model reads mov and "
            "dp4 only"},
        ModelErrorCase{
            "AnExppInstruction",
            [](Fixture& f) { return CreateShader(f.device, Declaration, FunctionWith(78)); },
            Invalid,
            "vertex shader instruction 0x4e at token 1: the model reads mov and "
            "dp4 only"},
        ModelErrorCase{"AnOpcodeOfNoVertexShader",
                       [](Fixture& f) {
                           // No instruction has this opcode, so the runtime refuses the function
                           // as well and there is nothing to report. The two cases above use
                           // opcodes that do exist, 2 and 78, which is 0x4e in the error.
                           return CreateShader(f.device, Declaration, FunctionWith(0x1234));
                       },
                       Invalid, ""},
        ModelErrorCase{
            "AFunctionWithoutItsEndToken",
            [](Fixture& f) { return CreateShader(f.device, Declaration, EndlessFunction()); },
            Invalid,
            "vertex shader function without its end token in 4096 tokens, which "
            "is not modelled"},
        ModelErrorCase{"AShaderWithoutADeclaration",
                       [](Fixture& f) {
                           // The shortest valid function, a version and an end token, so the
                           // missing declaration is all that can be refused.
                           return CreateShader(f.device, nullptr, {Vs11, End});
                       },
                       Invalid,
                       "CreateVertexShader with no declaration, which is not modelled"},
        ModelErrorCase{"AShaderWithoutAPlaceForItsHandle",
                       [](Fixture& f) {
                           // Calls the device itself, because the helper CreateShader always gives
                           // a place for the handle.
                           const DWORD function[] = {Vs11, End};
                           return f.device->CreateVertexShader(Declaration, function, nullptr,
                                                               0);
                       },
                       Invalid,
                       "CreateVertexShader with no place for the handle, which is not "
                       "modelled"},
        ModelErrorCase{"TheDeclarationsSizeWithoutASize",
                       [](Fixture& f) {
                           return f.device->GetVertexShaderDeclaration(0x101, nullptr, nullptr);
                       },
                       Invalid,
                       "GetVertexShaderDeclaration with no size, which is not modelled"},
        ModelErrorCase{"ATextureOfTwoLevels",
                       [](Fixture& f) { return CreateTextureOf(f.device, 4, 4, 2); }, Invalid,
                       "CreateTexture of 2 levels: the model holds single-level textures"},
        ModelErrorCase{"ATextureOfAUsage",
                       [](Fixture& f) {
                           // D3DUSAGE_DEPTHSTENCIL has the value 2, which the error prints as 0x2.
                           // Size and level count are valid, so the usage is what is refused.
                           return CreateTextureOf(f.device, 4, 4, 1, D3DUSAGE_DEPTHSTENCIL);
                       },
                       Invalid, "CreateTexture with usage 0x2, which is not modelled"},
        ModelErrorCase{"ASideThatIsNoPowerOfTwo",
                       [](Fixture& f) { return CreateTextureOf(f.device, 4, 3); }, Invalid, ""},
        ModelErrorCase{"ATextureOfNoHeight",
                       [](Fixture& f) { return CreateTextureOf(f.device, 4, 0); }, Invalid, ""},
        ModelErrorCase{"AFormatCheckOfAnotherUsage",
                       [](Fixture& f) {
                           return f.d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                           D3DUSAGE_DEPTHSTENCIL,
                                                           D3DRTYPE_TEXTURE, D3DFMT_D16);
                       },
                       Invalid,
                       "CheckDeviceFormat with usage 0x2 of resource type TEXTURE, which is "
                       "not modelled"},
        ModelErrorCase{"ATextureWithoutAPlaceForIt",
                       [](Fixture& f) {
                           // Calls the device itself, because CreateTextureOf always gives a place
                           // for the texture.
                           return f.device->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5,
                                                          D3DPOOL_MANAGED, nullptr);
                       },
                       Invalid,
                       "CreateTexture with no place for the texture, which is not modelled"},
        ModelErrorCase{"BindingAReleasedTexture",
                       [](Fixture& f) {
                           // Drops the only reference. The pointer is then used on purpose, and
                           // TearDown finds a count of 0 and leaves the texture alone.
                           f.texture->Release();
                           return f.device->SetTexture(0, f.texture);
                       },
                       Invalid, "texture:1 bound to device:1 after its last reference"},
        ModelErrorCase{"BindingAnotherDevicesTexture",
                       [](Fixture& f) {
                           // This is texture:2, as the fixture has made texture:1. Its release
                           // below also lets go of the device that made it, and the result is
                           // saved first so that it can be returned.
                           IDirect3DTexture8* other = f.OtherDevicesTexture();
                           const HRESULT hr = f.device->SetTexture(0, other);
                           other->Release();
                           return hr;
                       },
                       Invalid, "texture:2 bound to device:1, which did not make it"},
        ModelErrorCase{"BindingALockedTexture",
                       [](Fixture& f) {
                           // The texture stays locked when the case ends; TearDown unlocks it
                           // before releasing it.
                           D3DLOCKED_RECT locked{};
                           f.texture->LockRect(0, &locked, nullptr, 0);
                           return f.device->SetTexture(0, f.texture);
                       },
                       Invalid, "texture:1 bound while locked"},
        ModelErrorCase{"ReleasingALockedTexture",
                       [](Fixture& f) {
                           D3DLOCKED_RECT locked{};
                           f.texture->LockRect(0, &locked, nullptr, 0);
                           // The count still falls to 0: the model notes the misuse but does not
                           // keep the texture alive for it.
                           return static_cast<long>(f.texture->Release());
                       },
                       0, "texture:1 released while locked"},
        ModelErrorCase{"LockingWithoutARecord",
                       [](Fixture& f) { return f.texture->LockRect(0, nullptr, nullptr, 0); },
                       Invalid, "LockRect with no record to fill, which is not modelled"},
        ModelErrorCase{"TheLevelsOfAReleasedTexture",
                       [](Fixture& f) {
                           f.texture->Release();
                           return static_cast<long>(f.texture->GetLevelCount());
                       },
                       0, "GetLevelCount on texture:1 after its last reference"},
        ModelErrorCase{"AResetToOtherParameters",
                       [](Fixture& f) {
                           // One back buffer in place of two, which would be valid for a new
                           // device. The expected text begins inside the error's list of
                           // parameters, so it also checks how these are written out.
                           D3DPRESENT_PARAMETERS other = FullScreen();
                           other.BackBufferCount = 1;
                           return f.device->Reset(&other);
                       },
                       Invalid,
                       "1 back buffer, FLIP, hwnd:1, full screen at 60 Hz, interval 0x1, depth "
                       "D24X8, flags 0x0}: the model resets a device to the parameters it has "
                       "only"},
        ModelErrorCase{"AResetWithoutADepthBufferWhateverItsFormat",
                       [](Fixture& f) {
                           // Kept apart from f.device, which is full-screen, and so released here,
                           // after its result has been saved.
                           IDirect3DDevice8* windowed =
                               f.Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, Windowed());
                           D3DPRESENT_PARAMETERS same = Windowed();
                           // Windowed() does not enable the automatic depth buffer, so its format
                           // has no meaning, and a different one must not count as a different set
                           // of parameters.
                           same.AutoDepthStencilFormat = D3DFMT_D16;
                           const HRESULT hr = windowed->Reset(&same);
                           windowed->Release();
                           return hr;
                       },
                       D3D_OK, ""},
        ModelErrorCase{"AResetWithoutParameters",
                       [](Fixture& f) { return f.device->Reset(nullptr); }, Invalid,
                       "Reset with no presentation parameters, which is not modelled"},
        ModelErrorCase{"ADeviceWithoutParameters",
                       [](Fixture& f) {
                           // Calls the Direct3D object itself, because the fixture's Create always
                           // passes both parameters and a place for the device.
                           IDirect3DDevice8* made = nullptr;
                           return f.d3d->CreateDevice(0, D3DDEVTYPE_HAL, f.window,
                                                      D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                      nullptr, &made);
                       },
                       Invalid,
                       "CreateDevice with no presentation parameters or no place for the "
                       "device, which is not modelled"},
        ModelErrorCase{"ADeviceWithoutAPlaceForIt",
                       [](Fixture& f) {
                           // The parameters are valid here, so the missing place for the device is
                           // the cause, though both causes share one error text.
                           D3DPRESENT_PARAMETERS p = Windowed();
                           return f.d3d->CreateDevice(0, D3DDEVTYPE_HAL, f.window,
                                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                                      nullptr);
                       },
                       Invalid,
                       "CreateDevice with no presentation parameters or no place for the "
                       "device, which is not modelled"},
        ModelErrorCase{"TheDirect3DObjectWithoutAPlaceForIt",
                       [](Fixture& f) { return f.device->GetDirect3D(nullptr); }, Invalid,
                       "GetDirect3D with no place for the object, which is not modelled"},
        ModelErrorCase{"TheDevicesCapsWithoutARecord",
                       [](Fixture& f) { return f.device->GetDeviceCaps(nullptr); }, Invalid,
                       "GetDeviceCaps with no record to fill, which is not modelled"},
        ModelErrorCase{"TheDevicesModeWithoutARecord",
                       [](Fixture& f) { return f.device->GetDisplayMode(nullptr); }, Invalid,
                       "GetDisplayMode with no record to fill, which is not modelled"},
        ModelErrorCase{"TheCreationParametersWithoutARecord",
                       [](Fixture& f) { return f.device->GetCreationParameters(nullptr); },
                       Invalid,
                       "GetCreationParameters with no record to fill, which is not modelled"},
        ModelErrorCase{"AnAdapterModeWithoutARecord",
                       [](Fixture& f) { return f.d3d->EnumAdapterModes(0, 0, nullptr); },
                       Invalid,
                       "EnumAdapterModes with no record to fill, which is not modelled"},
        ModelErrorCase{"TheAdaptersModeWithoutARecord",
                       [](Fixture& f) { return f.d3d->GetAdapterDisplayMode(0, nullptr); },
                       Invalid,
                       "GetAdapterDisplayMode with no record to fill, which is not modelled"},
        // The adapter's caps without a record is one the contract asks: the runtime's own.
        ModelErrorCase{
            "TheAdaptersCapsWithoutARecord",
            [](Fixture& f) { return f.d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr); },
            Invalid, ""},
        ModelErrorCase{"ACallAfterTheLastReference",
                       [](Fixture& f) {
                           // The texture goes first because it holds a reference to the device;
                           // otherwise the device's Release would not be its last.
                           f.texture->Release();
                           f.device->Release();
                           return f.device->Present(nullptr, nullptr, nullptr, nullptr);
                       },
                       Invalid, "Present on device:1 after its last reference"},
        ModelErrorCase{"AnAddRefAfterTheLastReference",
                       [](Fixture& f) {
                           f.texture->Release();
                           // Answers 0 and not 1: AddRef does not bring back an object that has
                           // lost its last reference.
                           return static_cast<long>(f.texture->AddRef());
                       },
                       0, "AddRef of texture:1 after its last reference"},
        ModelErrorCase{"AReleaseAfterTheLastReference",
                       [](Fixture& f) {
                           f.texture->Release();
                           return static_cast<long>(f.texture->Release());
                       },
                       0, "Release of texture:1 after its last reference"},
        ModelErrorCase{"FreeingAModuleThatIsNotLoaded",
                       [](Fixture&) {
                           // The variable's address serves as a handle that LoadLibrary never gave
                           // out. Naming it gives the error a fixed text in place of an address
                           // that changes from run to run.
                           int module = 0;
                           layer::NameHandle(&module, "module:other");
                           return static_cast<long>(
                               FreeLibrary(reinterpret_cast<HMODULE>(&module)));
                       },
                       FALSE, "FreeLibrary of module:other, which is not loaded"}),
    [](const testing::TestParamInfo<ModelErrorCase>& info) { return info.param.name; });

TEST_F(D3dModel, D3d8UnloadedUnderItsObjectsIsAModelError) {
    // The Direct3D object still has the fixture's reference, which is what makes this unloading an
    // error.
    FreeLibrary(module);
    // The code behind the object would no longer be there, so the model answers 0 and notes the
    // call as a second error.
    EXPECT_EQ(d3d->GetAdapterModeCount(0), 0u);
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("d3d8.dll unloaded while d3d:1 still have references",
                            "GetAdapterModeCount while d3d8.dll is not loaded"));
    // Loaded again so that TearDown can release the Direct3D object and free the module as after
    // any other test.
    module = LoadLibraryExA("d3d8.dll", nullptr, 0);
    layer::ResetModelErrors();
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}

} // namespace
