// The Direct3D 8 model refuses device configurations as the platform documents, reports
// the misuse of its objects as model errors, and sees texels written outside a texture's
// rows.
#include "linuxlayer/d3d8_model.h"
#include "linuxlayer/model_errors.h"
#include "linuxlayer/module_model.h"
#include "tests/support/named_cases.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using ::PrintTo; // for the cases' names

// Checks how the Direct3D 8 layer answers bad device settings and misused objects, by calling the
// ordinary API and then reading the layer's own records. Before each test the fixture resets those
// records, loads d3d8.dll, creates the Direct3D object through the exported function and opens a
// window. A table of settings, each spoilt in its fields or flags, feeds one parameterised test
// that expects a refusal with a matching reason. The remaining tests create their own devices and
// textures, release them, and compare the list of model errors in order.
LRESULT CALLBACK DefaultProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND NewWindow() {
    // Runs on the first call only and keeps its answer, because a window class name can be
    // registered just once in a process.
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefaultProcedure;
        windowClass.lpszClassName = "ModelTestClass";
        return RegisterClassExA(&windowClass) != 0;
    }();
    // With no border or caption the client area is the full 1024x768.
    return registered ? CreateWindowExA(0, "ModelTestClass", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                        1024, 768, nullptr, nullptr, nullptr, nullptr)
                      : nullptr;
}

class D3dModel : public testing::Test {
protected:
    void SetUp() override {
        layer::ResetD3d();
        layer::ResetModules();
        // Comes last of the resets, so that the error list starts empty even if an earlier reset
        // adds to it.
        layer::ResetModelErrors();
        module = LoadLibraryExA("d3d8.dll", nullptr, 0);
        using Create = IDirect3D8* (*)(UINT);
        // Going through void (*)() avoids GCC's warning about casts between unlike function types.
        const auto create = reinterpret_cast<Create>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "Direct3DCreate8")));
        d3d = create(D3D_SDK_VERSION);
        window = NewWindow();
        ASSERT_NE(d3d, nullptr);
    }
    void TearDown() override {
        // A count above zero means that something, such as a device left alive, still refers to
        // the Direct3D object; the library then stays loaded, as unloading it would count as a
        // model error.
        if (d3d->Release() == 0)
            FreeLibrary(module);
    }

    // The by-value parameters shield the caller's set from what CreateDevice may write back. A
    // failure gives null, and its cause is found in layer::DeviceCreations().
    IDirect3DDevice8* Create(DWORD flags, D3DPRESENT_PARAMETERS parameters) {
        IDirect3DDevice8* device = nullptr;
        return SUCCEEDED(
                   d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, flags, &parameters, &device))
                   ? device
                   : nullptr;
    }

    HMODULE module = nullptr;
    IDirect3D8* d3d = nullptr;
    HWND window = nullptr;
};

// Valid on the default adapter; each case below changes them in one way that is not.
D3DPRESENT_PARAMETERS FullScreen() {
    // Fields not set below stay zero, which makes the device full-screen and leaves the choice of
    // window to the one given to CreateDevice.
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

// On the device window, of its client size, in step with the retrace.
D3DPRESENT_PARAMETERS Windowed() {
    // The zero width and height ask for the window's client size. A refresh rate or interval other
    // than zero would be refused, as two of the cases show.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    p.Windowed = TRUE;
    return p;
}

// One row of the table. Its name ends up in the test's name and so must be unique, with only
// letters, digits and underscores; its reason is matched as a part of the recorded text.
struct Refusal {
    const char* name;
    D3DPRESENT_PARAMETERS parameters;
    DWORD flags;
    std::string reason;
};

Refusal Refused(const char* name, D3DPRESENT_PARAMETERS base,
                const std::function<void(D3DPRESENT_PARAMETERS&)>& change, std::string reason,
                DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING) {
    // The base came by value, so the change stays within this case. Cases that test the flags pass
    // them explicitly; the rest use hardware vertex processing, which is valid.
    change(base);
    return {name, base, flags, std::move(reason)};
}

class DeviceRefusal : public D3dModel, public testing::WithParamInterface<Refusal> {};

TEST_P(DeviceRefusal, IsAnInvalidCallWithItsReason) {
    const Refusal& refusal = GetParam();
    EXPECT_EQ(Create(refusal.flags, refusal.parameters), nullptr);
    // Refused attempts are recorded too. The assertion ends the test if there is no entry, before
    // front() is called on an empty list.
    ASSERT_EQ(layer::DeviceCreations().size(), 1u);
    // The result is the same for every case, so only the reason tells which check refused the
    // device.
    EXPECT_EQ(layer::DeviceCreations().front().result, D3DERR_INVALIDCALL);
    EXPECT_THAT(layer::DeviceCreations().front().refusal, HasSubstr(refusal.reason));
}

// For the cases in which the flags, not the parameters, are at fault.
const auto Same = [](D3DPRESENT_PARAMETERS&) {};

INSTANTIATE_TEST_SUITE_P(
    CreateDevice, DeviceRefusal,
    testing::Values(
        Refused("NoVertexProcessing", FullScreen(), Same, "no single vertex processing", 0),
        Refused("TwoVertexProcessings", FullScreen(), Same, "no single vertex processing",
                D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING),
        Refused(
            "FourBackBuffers", FullScreen(), [](auto& p) { p.BackBufferCount = 4; },
            "more than 3"),
        Refused(
            "CopyingTwoBackBuffers", FullScreen(),
            [](auto& p) { p.SwapEffect = D3DSWAPEFFECT_COPY; }, "more than one back buffer"),
        Refused(
            "FullScreenCopyVsync", FullScreen(),
            [](auto& p) {
                p.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
                // Without this the base's 2 back buffers would break the one-buffer limit on
                // copying as well, and the refusal might give that reason instead of the one
                // tested.
                p.BackBufferCount = 1;
            },
            "for windowed devices"),
        Refused(
            "NoSuchMode", FullScreen(), [](auto& p) { p.BackBufferWidth = 641; },
            "no full-screen mode 641x480"),
        Refused(
            "NoSuchModeFormat", FullScreen(),
            [](auto& p) { p.BackBufferFormat = D3DFMT_A8R8G8B8; }, "no full-screen mode"),
        Refused(
            "NoSuchRefreshRate", FullScreen(),
            [](auto& p) { p.FullScreen_RefreshRateInHz = 75; }, "at 75 Hz"),
        Refused(
            "NoSuchInterval", FullScreen(),
            [](auto& p) { p.FullScreen_PresentationInterval = 2; }, "interval 0x2"),
        Refused(
            "NoSuchDepthFormat", FullScreen(),
            [](auto& p) { p.AutoDepthStencilFormat = D3DFMT_D24X4S4; }, "depth buffer"),
        Refused(
            "WindowedInAnotherFormat", Windowed(),
            [](auto& p) { p.BackBufferFormat = D3DFMT_R5G6B5; }, "not in the desktop's"),
        Refused(
            "WindowedWithARefreshRate", Windowed(),
            [](auto& p) { p.FullScreen_RefreshRateInHz = 60; }, "refresh rate"),
        Refused(
            "WindowedWithAnInterval", Windowed(),
            [](auto& p) { p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE; },
            "presentation interval"),
        Refused(
            "NoWindow", Windowed(),
            [](auto& p) { p.hDeviceWindow = reinterpret_cast<HWND>(0x1234); },
            "is not a window")),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(D3dModel, AWindowedDeviceWithoutASizeTakesTheClientArea) {
    // No size is set, so creation succeeds only if the layer accepts zero width and height for a
    // windowed device.
    IDirect3DDevice8* device = Create(D3DCREATE_SOFTWARE_VERTEXPROCESSING, Windowed());
    ASSERT_NE(device, nullptr);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(device->GetDisplayMode(&mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}

TEST_F(D3dModel, UsingOrReleasingAnObjectAfterItsLastReferenceIsAModelError) {
    IDirect3DDevice8* device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Release(), 0u);
    // Calls a device whose count is already zero: the layer has to keep the object reachable to
    // refuse the call and name it in the error.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    device->Release();
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("Clear on device:1 after its last reference",
                            "Release of device:1 after its last reference"));
}

TEST_F(D3dModel, ALockedTextureMayBeNeitherBoundNorReleased) {
    IDirect3DDevice8* device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Refused because level 0 is still locked; the device takes no reference, so the release below
    // is the texture's last.
    EXPECT_EQ(device->SetTexture(0, texture), D3DERR_INVALIDCALL);
    texture->Release();
    device->Release();
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("texture:1 bound while locked", "texture:1 released while locked"));
    // Being released while locked is an error but does not keep the texture alive; only the
    // fixture's object is left for TearDown.
    EXPECT_THAT(layer::LiveObjects(), ElementsAre("d3d:1"));
}

TEST_F(D3dModel, BytesWrittenBesideTheTexelsAreAModelError) {
    // Widens each row beyond its texels, giving the test bytes that it can reach through the lock
    // but must not write.
    layer::D3d().pitchPadding = 8;
    IDirect3DDevice8* device = Create(D3DCREATE_HARDWARE_VERTEXPROCESSING, FullScreen());
    ASSERT_NE(device, nullptr);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // 2 texels of 2 bytes plus 8 bytes of padding. The error text below repeats this pitch and the
    // offset 4 where the texels end.
    EXPECT_EQ(locked.Pitch, 12);
    static_cast<uint8_t*>(locked.pBits)[4] = 0; // the first byte of row 0's padding
    // The unlock itself succeeds, and the misplaced byte is reported through the model errors
    // alone.
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    texture->Release();
    device->Release();
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("texture:1 written outside its texels, at byte 4 of rows 12 bytes "
                            "apart"));
}

TEST_F(D3dModel, D3d8UnloadedUnderItsObjectsIsAModelError) {
    FreeLibrary(module);
    // With the library gone the object still answers, with a count of 0, and the call is noted
    // after the unloading.
    EXPECT_EQ(d3d->GetAdapterModeCount(0), 0u);
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("d3d8.dll unloaded while d3d:1 still have references",
                            "GetAdapterModeCount while d3d8.dll is not loaded"));
    // Needed by TearDown, which releases d3d and frees this handle.
    module = LoadLibraryExA("d3d8.dll", nullptr, 0);
}

} // namespace
