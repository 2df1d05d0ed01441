// qD3DManager::Shutdown in every state it can find: pDev is cleared; the device and the
// Direct3D object are released and d3d8.dll unloaded, unless a reference the engine does
// not own keeps one of them alive, which is logged and keeps the module loaded; and a
// second Shutdown does nothing at all.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/module_control.h"
#include "linuxlayer/control/trace.h"
#include "tests/quarn/engine_test.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Shutdown : public EngineTest {
protected:
    // After the first Shutdown: another one returns false, logs nothing and calls nothing.
    void ExpectSecondShutdownHarmless() {
        const size_t events = layer::Events().size();
        const std::vector<std::string> lines = LogLines();
        EXPECT_FALSE(manager.Shutdown());
        EXPECT_EQ(layer::Events().size(), events);
        EXPECT_EQ(LogLines(), lines);
        EXPECT_EQ(pDev, nullptr);
    }
};

TEST_F(Shutdown, AfterInitReleasesEverythingAndUnloadsD3d8) {
    ASSERT_TRUE(InitDevice(window));
    EXPECT_TRUE(manager.Shutdown());

    EXPECT_EQ(pDev, nullptr);
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
    EXPECT_EQ(layer::D3d8Loads(), 0);
    EXPECT_THAT(LogLines(), IsEmpty());
    ExpectSecondShutdownHarmless();
}

TEST_F(Shutdown, WithoutInitOrAfterAFailedInitHasNothingToDo) {
    EXPECT_FALSE(manager.Shutdown());
    layer::SetEveryResult(layer::D3dCall::CreateDevice, D3DERR_INVALIDCALL);
    EXPECT_FALSE(InitDevice(window));

    ExpectSecondShutdownHarmless();
    EXPECT_EQ(LogLines().size(), 1u);
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
    EXPECT_EQ(layer::D3d8Loads(), 0);
}

// A texture holds its device, and the device its Direct3D object: both stay, and so does
// the code they run.
TEST_F(Shutdown, WithATextureLeftKeepsTheDeviceAndD3d8AndSaysSo) {
    ASSERT_NE(LoadPicture(1, {0xFF102030}), qD3DTextureManager::InvalidHandle);
    EXPECT_FALSE(manager.Shutdown());

    EXPECT_EQ(pDev, nullptr);
    EXPECT_THAT(LogLines(), ElementsAre("qD3DManager::Shutdown: the device still has 1 "
                                        "references after the engine's release\n"));
    EXPECT_EQ(layer::References("device:1"), 1u);
    EXPECT_EQ(layer::References("d3d:1"), 1u); // the device's, not the engine's
    EXPECT_EQ(layer::D3d8Loads(), 1);
    ExpectSecondShutdownHarmless();

    textures.ReleaseTextureHandles();
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
}

// Binding holds no reference: a texture released while still bound lets its device go,
// and Shutdown finds nothing left, as on the runtime.
TEST_F(Shutdown, AfterATextureWasReleasedWhileBoundReleasesEverything) {
    const uint16_t handle = LoadPicture(1, {0xFF102030});
    ASSERT_TRUE(textures.BindTexture(handle, 0));
    textures.ReleaseTextureHandles();
    EXPECT_EQ(layer::BoundTexture("device:1", 0), "texture:1");
    EXPECT_TRUE(manager.Shutdown());

    EXPECT_THAT(LogLines(), IsEmpty());
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
    EXPECT_EQ(layer::D3d8Loads(), 0);
}

TEST_F(Shutdown, WithTheDirect3DObjectHeldElsewhereKeepsD3d8AndSaysSo) {
    ASSERT_TRUE(InitDevice(window));
    IDirect3D8* d3d = nullptr;
    ASSERT_EQ(pDev->GetDirect3D(&d3d), D3D_OK);
    EXPECT_TRUE(manager.Shutdown());

    EXPECT_EQ(pDev, nullptr);
    EXPECT_THAT(LogLines(),
                ElementsAre("qD3DManager::Shutdown: the Direct3D object still has 1 "
                            "references after the engine's release\n"));
    EXPECT_THAT(layer::LiveObjects(), ElementsAre("d3d:1"));
    EXPECT_EQ(layer::D3d8Loads(), 1);
    ExpectSecondShutdownHarmless();
    d3d->Release();
}

TEST_F(Shutdown, TheDestructorShutsAManagerDownThatNobodyShutDown) {
    {
        qD3DManager another;
        ASSERT_TRUE(another.Init(window, nullptr, 800, 600, 16, 16, 0, false, false, nullptr));
    }
    EXPECT_EQ(pDev, nullptr);
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
    EXPECT_EQ(layer::D3d8Loads(), 0);
}

} // namespace
