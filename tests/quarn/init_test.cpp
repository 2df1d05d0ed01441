// qD3DManager::Init up to the choice of a device: d3d8.dll loaded from the system
// directory, the Direct3D object, the adapter's facts; each step failing with its one log
// line, after which nothing of Direct3D is left.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/module_control.h"
#include "linuxlayer/control/trace.h"
#include "tests/quarn/engine_test.h"

#include <functional>
#include <gmock/gmock.h>
#include <set>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using ::PrintTo; // for the cases' names

TEST_F(EngineTest, InitLoadsTheSystemsD3d8AndCreatesTheDeviceThatPDevPointsTo) {
    // Fatal, because the checks below read a device that exists only after a successful Init.
    ASSERT_TRUE(InitDevice(window));

    EXPECT_EQ(layer::LoadRequests().size(), 1u);
    EXPECT_EQ(layer::LoadRequests().front().fileName, "C:\\windows\\system32\\d3d8.dll");
    // With a full path, this flag makes Windows look for the DLL's own dependencies in the DLL's
    // directory first.
    EXPECT_EQ(layer::LoadRequests().front().flags, DWORD{LOAD_WITH_ALTERED_SEARCH_PATH});
    ASSERT_EQ(layer::DeviceCreations().size(), 1u);
    EXPECT_EQ(layer::DeviceCreations().front().device, "device:1");
    EXPECT_NE(pDev, nullptr);
    // The engine holds the device and the Direct3D object, which the device holds too.
    EXPECT_EQ(layer::References("device:1"), 1u);
    EXPECT_EQ(layer::References("d3d:1"), 2u);
    EXPECT_THAT(LogLines(), IsEmpty());
}

// On a machine of two adapters, every call of the Direct3D object that names an adapter
// names the second, the one the program asked for.
TEST_F(EngineTest, InitAsksTheAdapterItIsGivenInEveryCall) {
    layer::D3d().adapterCount = 2;
    // Events are counted before Init, so that the loop below looks at Init's calls only.
    const size_t first = layer::Events().size();
    ASSERT_TRUE(manager.Init(window, nullptr, 800, 600, 16, 16, 1, false, false, nullptr));

    const std::set<std::string> adapterCalls = {
        "GetAdapterModeCount", "EnumAdapterModes",  "GetAdapterDisplayMode",  "GetDeviceCaps",
        "CheckDeviceType",     "CheckDeviceFormat", "CheckDepthStencilMatch", "CreateDevice"};
    std::set<std::string> asked; // each call with its first argument, as "CreateDevice(1"
    for (size_t i = first; i < layer::Events().size(); ++i) {
        const std::string& line = layer::Events()[i];
        // The text before the parenthesis is the call's name; calls outside the list, which name
        // no adapter, are passed over.
        if (adapterCalls.contains(line.substr(0, line.find('(')))) {
            // Cutting at the first comma or closing parenthesis keeps the first argument whether
            // or not others follow it: "GetAdapterModeCount(1)" becomes "GetAdapterModeCount(1". A
            // set, so repeated calls with the same adapter count once.
            asked.insert(line.substr(0, line.find_first_of(",)")));
        }
    }
    std::set<std::string> expected;
    for (const std::string& call : adapterCalls) {
        expected.insert(call + "(1");
    }
    // Equality checks both directions: a call made for adapter 0 adds an entry such as
    // "CreateDevice(0", and a listed call that Init never makes is missing from `asked`.
    EXPECT_EQ(asked, expected);
}

// The longest system directory that fits in MAX_PATH with its null, MAX_PATH - 1
// characters, is where d3d8.dll is loaded from; one character more is refused (below).
TEST_F(EngineTest, InitLoadsD3d8FromASystemDirectoryOfMaxPathLessOneCharacters) {
    layer::Modules().systemDirectory = "C:\\" + std::string(MAX_PATH - 4, 'x');
    ASSERT_EQ(layer::Modules().systemDirectory.size(), size_t{MAX_PATH - 1});
    ASSERT_TRUE(InitDevice(window));

    ASSERT_EQ(layer::LoadRequests().size(), 1u);
    EXPECT_EQ(layer::LoadRequests().front().fileName,
              layer::Modules().systemDirectory + "\\d3d8.dll");
    EXPECT_THAT(LogLines(), IsEmpty());
}

// One way for Init to fail. `setUp` is stored when the cases are registered but runs only in the
// test's body, after the fixture has reset the models; otherwise the reset would undo it.
// `logLine` is the complete expected line, newline included.
struct FailingStep {
    const char* name;
    std::function<void()> setUp;
    std::string logLine;
};

class InitStep : public EngineTest, public testing::WithParamInterface<FailingStep> {};

// The same checks serve early and late failures. When Direct3DCreate8 is missing, for instance,
// the module has already been loaded, so a load count of 0 means that Init unloaded it again on
// its way out.
TEST_P(InitStep, FailingLogsOneLineAndLeavesNothingBehind) {
    GetParam().setUp();
    EXPECT_FALSE(InitDevice(window));

    EXPECT_THAT(LogLines(), ElementsAre(GetParam().logLine));
    EXPECT_EQ(pDev, nullptr);
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
    EXPECT_EQ(layer::D3d8Loads(), 0);
}

// The cases follow Init's steps, from the system directory to the desktop mode. The path that is
// too long has 3 + 257 = 260 characters, and MAX_PATH, 260, must also hold the terminating null,
// so 259 is the longest that fits. Without an adapter, index 0 is itself out of range, and
// GetDeviceCaps is the call that reports it; the case after it fails the same call with another
// code. The last argument names each test after its case, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Init, InitStep,
    testing::Values(
        FailingStep{"SystemDirectoryUnknown",
                    [] { layer::Modules().systemDirectoryFound = false; },
                    "qD3DManager::Init: the system directory could not be found: 0x00000003\n"},
        FailingStep{"SystemDirectoryTooLong",
                    [] { layer::Modules().systemDirectory = "C:\\" + std::string(257, 'x'); },
                    "qD3DManager::Init: the system directory's path of 260 characters does not "
                    "fit in MAX_PATH\n"},
        FailingStep{"NoD3d8", [] { layer::Modules().d3d8Installed = false; },
                    "qD3DManager::Init: d3d8.dll could not be loaded from the system directory "
                    "(C:\\windows\\system32\\d3d8.dll): 0x0000007E\n"},
        FailingStep{"NoDirect3DCreate8",
                    [] { layer::Modules().d3d8ExportsDirect3DCreate8 = false; },
                    "qD3DManager::Init: d3d8.dll has no Direct3DCreate8: 0x0000007F\n"},
        FailingStep{
            "NoDirect3DObject",
            [] { layer::SetResult(layer::D3dCall::Direct3DCreate8, 1, D3DERR_NOTAVAILABLE); },
            "qD3DManager::Init: Direct3DCreate8 returned no object for SDK version 220\n"},
        FailingStep{"NoAdapter", [] { layer::D3d().adapterCount = 0; },
                    "qD3DManager::Init: GetDeviceCaps failed: 0x8876086C D3DERR_INVALIDCALL\n"},
        FailingStep{
            "NoCapabilities",
            [] { layer::SetResult(layer::D3dCall::GetDeviceCaps, 1, D3DERR_NOTAVAILABLE); },
            "qD3DManager::Init: GetDeviceCaps failed: 0x8876086A D3DERR_NOTAVAILABLE\n"},
        FailingStep{"NoDesktopMode",
                    [] {
                        // GetDeviceCaps still succeeds in this case, so the one line logged comes
                        // from the display mode query.
                        layer::SetResult(layer::D3dCall::GetAdapterDisplayMode, 1,
                                         D3DERR_INVALIDCALL);
                    },
                    "qD3DManager::Init: GetAdapterDisplayMode failed: 0x8876086C "
                    "D3DERR_INVALIDCALL\n"}),
    [](const testing::TestParamInfo<FailingStep>& info) { return info.param.name; });

// Depth bits 0: no depth format is checked and the device has no depth buffer, so that, as
// on the runtime, it clears its target but no depth buffer; its frames present all the same.
TEST_F(EngineTest, InitWithoutADepthBufferMakesADeviceThatHasNone) {
    // Calls the manager directly, since InitDevice always asks for 16 depth bits.
    ASSERT_TRUE(manager.Init(window, nullptr, 800, 600, 16, 0, 0, false, false, nullptr));

    // Fatal, because front() below needs a recorded creation.
    ASSERT_EQ(layer::DeviceCreations().size(), 1u);
    const D3DPRESENT_PARAMETERS& p = layer::DeviceCreations().front().parameters;
    EXPECT_FALSE(p.EnableAutoDepthStencil);
    EXPECT_FALSE(p.Windowed);
    // Any CheckDeviceFormat or CheckDepthStencilMatch on record would mean that Init had looked
    // for a depth format after all.
    for (const layer::CheckRecord& check : layer::Checks()) {
        EXPECT_EQ(check.call, layer::D3dCall::CheckDeviceType);
    }
    EXPECT_EQ(pDev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000032, 1.0f, 0), D3D_OK);
    // The depth flag makes the whole call fail, although the target alone was cleared just before.
    EXPECT_EQ(pDev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000032, 1.0f, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(pDev->BeginScene(), D3D_OK);
    EXPECT_EQ(pDev->EndScene(), D3D_OK);
    EXPECT_EQ(pDev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(manager.Shutdown());
    // The refused Clear leaves no line: the test called the device itself, not through the engine.
    EXPECT_THAT(LogLines(), IsEmpty());
}

TEST_F(EngineTest, InitRefusesColourAndDepthBitsItOffersNoDeviceFor) {
    // The depth bits are the usual 16, and only the colour bits differ from InitDevice's request;
    // the log line names both, as the pair is what is refused.
    EXPECT_FALSE(manager.Init(window, nullptr, 800, 600, 24, 16, 0, false, false, nullptr));

    EXPECT_THAT(LogLines(), ElementsAre("qD3DManager::Init: the engine offers no device of 24 "
                                        "colour bits with a depth buffer of 16 bits\n"));
    EXPECT_THAT(layer::DeviceCreations(), IsEmpty());
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
    // Holds whether d3d8.dll was never loaded or was loaded and unloaded again; the test leaves
    // that order open.
    EXPECT_EQ(layer::D3d8Loads(), 0);
}

TEST_F(EngineTest, InitWithADeviceUpRefusesAndKeepsTheDevice) {
    ASSERT_TRUE(InitDevice(window));
    // Kept for comparison: the refused Init must leave pDev on this very device, not on a new one
    // or on null.
    IDirect3DDevice8* const device = pDev;

    EXPECT_FALSE(InitDevice(window));
    EXPECT_THAT(
        LogLines(),
        ElementsAre("qD3DManager::Init: a device exists already; Shutdown comes first\n"));
    EXPECT_EQ(pDev, device);
    EXPECT_EQ(layer::DeviceCreations().size(), 1u);
    // Still one load: the second Init has neither left another one behind nor dropped the one that
    // the living device needs.
    EXPECT_EQ(layer::D3d8Loads(), 1);
}

} // namespace
