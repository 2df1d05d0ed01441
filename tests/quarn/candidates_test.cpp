// The device configurations Init tries, in their order, each checked as it would be
// created; what each refusal or failure does, which of them the log line names, and the
// presentation parameters of the device that is made.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/module_control.h"
#include "quarn/core/formats.h"
#include "tests/quarn/engine_test.h"

#include <functional>
#include <gmock/gmock.h>

using layer::D3dCall;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

using ::PrintTo; // for the cases' names

// The cast keeps the number as it is, so the names come out right only while quarn::Format gives
// its members the D3DFORMAT values.
std::string FormatName(D3DFORMAT format) {
    return quarn::FormatName(static_cast<quarn::Format>(format));
}

// "full-screen 800x600 R5G6B5 D16 0x40": what sets one candidate apart from another.
std::string Candidate(bool windowed, UINT width, UINT height, D3DFORMAT format, D3DFORMAT depth,
                      DWORD flags) {
    // The flags are written in decimal: hardware vertex processing, 0x40, ends the text as 64,
    // mixed as 128 and software as 32. Both the expected list and the recorded creations go
    // through here, so the two texts match whenever the values do.
    return std::string(windowed ? "windowed " : "full-screen ") + std::to_string(width) + "x" +
           std::to_string(height) + " " + FormatName(format) + " " + FormatName(depth) + " " +
           std::to_string(flags);
}

// Turns each recorded CreateDevice call into Candidate's text, in call order and whatever its
// result, so failed attempts are listed too. A candidate that a check or the program refused never
// got as far as a creation and does not appear.
std::vector<std::string> CreationsTried() {
    std::vector<std::string> tried;
    for (const layer::DeviceCreation& c : layer::DeviceCreations()) {
        const D3DPRESENT_PARAMETERS& p = c.parameters;
        tried.push_back(Candidate(p.Windowed, p.BackBufferWidth, p.BackBufferHeight,
                                  p.BackBufferFormat, p.AutoDepthStencilFormat,
                                  c.behaviorFlags));
    }
    return tried;
}

constexpr DWORD Hardware = D3DCREATE_HARDWARE_VERTEXPROCESSING;
constexpr DWORD Mixed = D3DCREATE_MIXED_VERTEXPROCESSING;
constexpr DWORD Software = D3DCREATE_SOFTWARE_VERTEXPROCESSING;

// On the model's default adapter: the 800x600 R5G6B5 mode (it has no X1R5G5B5 one), then
// the windowed fallback on the 1024x768 X8R8G8B8 desktop, vertex processing from hardware
// to software, D16 before D15S1.
const std::vector<std::string> EveryCandidate = {
    Candidate(false, 800, 600, D3DFMT_R5G6B5, D3DFMT_D16, Hardware),
    Candidate(false, 800, 600, D3DFMT_R5G6B5, D3DFMT_D15S1, Hardware),
    Candidate(false, 800, 600, D3DFMT_R5G6B5, D3DFMT_D16, Mixed),
    Candidate(false, 800, 600, D3DFMT_R5G6B5, D3DFMT_D15S1, Mixed),
    Candidate(false, 800, 600, D3DFMT_R5G6B5, D3DFMT_D16, Software),
    Candidate(false, 800, 600, D3DFMT_R5G6B5, D3DFMT_D15S1, Software),
    Candidate(true, 1024, 768, D3DFMT_X8R8G8B8, D3DFMT_D16, Hardware),
    Candidate(true, 1024, 768, D3DFMT_X8R8G8B8, D3DFMT_D15S1, Hardware),
    Candidate(true, 1024, 768, D3DFMT_X8R8G8B8, D3DFMT_D16, Mixed),
    Candidate(true, 1024, 768, D3DFMT_X8R8G8B8, D3DFMT_D15S1, Mixed),
    Candidate(true, 1024, 768, D3DFMT_X8R8G8B8, D3DFMT_D16, Software),
    Candidate(true, 1024, 768, D3DFMT_X8R8G8B8, D3DFMT_D15S1, Software),
};
// The last entry of EveryCandidate in the log's wording, which spells out the vertex processing
// and leaves out the flags. It is the candidate the log names when all twelve fail at the same
// stage.
const std::string LastCandidate =
    "windowed 1024x768 X8R8G8B8, depth D15S1, software vertex processing";

// The callback as the program hands it over: what it was asked, and a verdict a test
// chooses.
struct Asked {
    DWORD flags;
    D3DFORMAT format;
    DWORD vertexShaderVersion;
    // Lets a whole vector of calls be compared in one expectation, order included.
    bool operator==(const Asked&) const = default;
};
// Accept is a free function without a context argument, so its record and its verdict live at
// namespace scope. They outlast a test, which is why SetUp resets both.
std::vector<Asked> asked;
std::function<bool(DWORD flags, D3DFORMAT format)> verdict;

// The call is noted before the verdict is taken, so refused candidates are counted as well. The
// depth format is not among the arguments: two candidates that differ only in D16 and D15S1 look
// the same here.
bool Accept(const D3DCAPS8* caps, DWORD flags, D3DFORMAT format) {
    asked.push_back({flags, format, caps->VertexShaderVersion});
    return verdict(flags, format);
}

class Candidates : public EngineTest {
protected:
    // Starts each test with an empty record and a program that accepts everything; a test that
    // wants refusals replaces the verdict before it calls InitDevice. Calling Accept with no
    // verdict set would throw std::bad_function_call.
    void SetUp() override {
        EngineTest::SetUp();
        asked.clear();
        verdict = [](DWORD, D3DFORMAT) { return true; };
    }
};

TEST_F(Candidates, AreTriedInOrderUntilOneIsCreated) {
    // Calls are counted from 1: creations 1 to 3 fail and the fourth, full-screen with mixed
    // vertex processing and D15S1, is left to succeed.
    for (int nth = 1; nth <= 3; ++nth) {
        layer::SetResult(D3dCall::CreateDevice, nth, D3DERR_OUTOFVIDEOMEMORY);
    }
    ASSERT_TRUE(InitDevice(window, Accept));

    EXPECT_THAT(CreationsTried(),
                ElementsAreArray(EveryCandidate.begin(), EveryCandidate.begin() + 4));
    EXPECT_EQ(layer::DeviceCreations().back().device, "device:1");
    EXPECT_NE(pDev, nullptr);
    EXPECT_THAT(LogLines(), IsEmpty()); // the failures before were no failure of Init
    // Four questions for four creations: the program is asked as each candidate's turn comes, not
    // about all twelve beforehand.
    EXPECT_EQ(asked.size(), 4u);
}

TEST_F(Candidates, AllFailingToCreateEndsWithTheLastFailureLogged) {
    layer::SetEveryResult(D3dCall::CreateDevice, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(InitDevice(window, Accept));

    EXPECT_THAT(CreationsTried(), ElementsAreArray(EveryCandidate));
    // Twelve creations failed, yet there is one log line, for the last of them.
    EXPECT_THAT(LogLines(),
                ElementsAre("qD3DManager::Init: CreateDevice failed for " + LastCandidate +
                            ": 0x8876017C D3DERR_OUTOFVIDEOMEMORY\n"));
    EXPECT_EQ(pDev, nullptr);
    // A failed Init has to give back what it took: no object of the model stays alive and the
    // count of library loads is back at zero.
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
    EXPECT_EQ(layer::D3d8Loads(), 0);
}

// A full-screen CreateDevice fits the window to the mode before it finds that the display
// cannot be put in it, as the runtime does: the windowed device after it covers the whole
// window all the same, the window as big again as the program made it.
TEST_F(Candidates, TheWindowedFallbackCoversTheWindowThatAFullScreenAttemptShrank) {
    // CreateDevice itself now fails for the six R5G6B5 full-screen candidates, while their checks
    // still pass.
    layer::D3d().unreachableModeFormats = {D3DFMT_R5G6B5};
    ASSERT_TRUE(InitDevice(window, Accept));

    // Six full-screen failures and the first windowed candidate, which succeeds. This is an ASSERT
    // because front() and back() below need entries to look at.
    ASSERT_EQ(layer::DeviceCreations().size(), 7u);
    EXPECT_EQ(layer::DeviceCreations().front().result, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(CreationsTried().back(),
              Candidate(true, 1024, 768, D3DFMT_X8R8G8B8, D3DFMT_D16, Hardware));
    RECT area{};
    ASSERT_TRUE(GetWindowRect(window, &area));
    // RECT has no equality operator, so the four edges are compared as a vector, which also prints
    // all of them on a mismatch.
    EXPECT_EQ(std::vector<LONG>({area.left, area.top, area.right, area.bottom}),
              std::vector<LONG>({0, 0, 1024, 768}));
    EXPECT_THAT(LogLines(), IsEmpty());
}

// Each candidate's CheckDeviceType asks what CreateDevice would be asked: a windowed
// candidate is checked as windowed, in the desktop's format.
TEST_F(Candidates, AreCheckedAsTheyWouldBeCreated) {
    // With every creation failing, Init goes through the whole list, so all twelve candidates can
    // be compared instead of the first alone.
    layer::SetEveryResult(D3dCall::CreateDevice, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(InitDevice(window, Accept));

    std::vector<std::string> checked;
    for (const layer::CheckRecord& check : layer::Checks()) {
        // The record also holds the depth format and depth match checks, which are passed over
        // here.
        if (check.call == D3dCall::CheckDeviceType) {
            checked.push_back(std::string(check.windowed ? "windowed " : "full-screen ") +
                              FormatName(check.adapterFormat) + " " +
                              FormatName(check.backBufferFormat));
        }
    }
    std::vector<std::string> created;
    for (const layer::DeviceCreation& c : layer::DeviceCreations()) {
        // The back buffer format stands twice on purpose: the first takes the place of the adapter
        // format in the checked text. The lists are equal only if each check named the back buffer
        // format as the adapter's too, R5G6B5 for full-screen and X8R8G8B8 for windowed.
        created.push_back(std::string(c.parameters.Windowed ? "windowed " : "full-screen ") +
                          FormatName(c.parameters.BackBufferFormat) + " " +
                          FormatName(c.parameters.BackBufferFormat));
    }
    EXPECT_EQ(checked, created);
    EXPECT_EQ(checked.back(), "windowed X8R8G8B8 X8R8G8B8");
}

TEST_F(Candidates, AModeListedAtSeveralRefreshRatesIsTriedOnce) {
    // Three entries differ in refresh rate alone. Were each taken as a mode of its own, there
    // would be 3 * 6 full-screen candidates and 6 windowed ones, 24 creations in place of the 12
    // expected.
    layer::D3d().modes = {{800, 600, 60, D3DFMT_R5G6B5},
                          {800, 600, 75, D3DFMT_R5G6B5},
                          {800, 600, 85, D3DFMT_R5G6B5},
                          {1024, 768, 60, D3DFMT_X8R8G8B8}};
    layer::SetEveryResult(D3dCall::CreateDevice, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(InitDevice(window, Accept));
    EXPECT_THAT(CreationsTried(), ElementsAreArray(EveryCandidate));
}

TEST_F(Candidates, TheProgramIsAskedAboutEachAndRefusingAllEndsInit) {
    verdict = [](DWORD, D3DFORMAT) { return false; };
    EXPECT_FALSE(InitDevice(window, Accept));

    std::vector<Asked> expected;
    // Each kind of vertex processing comes twice, once with D16 and once with D15S1, which the
    // callback cannot tell apart. The first loop stands for the full-screen candidates, the second
    // for the windowed ones.
    for (const DWORD flags : {Hardware, Hardware, Mixed, Mixed, Software, Software}) {
        expected.push_back({flags, D3DFMT_R5G6B5, D3DVS_VERSION(1, 1)});
    }
    for (const DWORD flags : {Hardware, Hardware, Mixed, Mixed, Software, Software}) {
        expected.push_back({flags, D3DFMT_X8R8G8B8, D3DVS_VERSION(1, 1)});
    }
    EXPECT_EQ(asked, expected);
    EXPECT_THAT(layer::DeviceCreations(), IsEmpty());
    // This line names no candidate, unlike those for a failed check or creation.
    EXPECT_THAT(LogLines(), ElementsAre("qD3DManager::Init: the program accepted none of the "
                                        "device configurations that the adapter offers\n"));
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
}

// Without hardware transform and lighting the adapter offers software vertex processing
// alone: no candidate of the other two is checked, put to the program or created, and the
// rest keep their order. Every creation fails, so that each candidate shows.
TEST_F(Candidates, WithoutHardwareTransformOnlySoftwareVertexProcessingIsTried) {
    // Clears this one bit and leaves the model's other capabilities alone, so the shorter list can
    // come from nothing else.
    layer::D3d().caps.DevCaps &= ~DWORD{D3DDEVCAPS_HWTRANSFORMANDLIGHT};
    layer::SetEveryResult(D3dCall::CreateDevice, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(InitDevice(window, Accept));

    // Entries 4 and 5 are the full-screen candidates with software vertex processing, 10 and 11
    // the windowed ones, each pair D16 before D15S1.
    const std::vector<std::string> software = {EveryCandidate[4], EveryCandidate[5],
                                               EveryCandidate[10], EveryCandidate[11]};
    EXPECT_THAT(CreationsTried(), ElementsAreArray(software));
    const DWORD version = layer::D3d().caps.VertexShaderVersion;
    EXPECT_EQ(asked, (std::vector<Asked>{{Software, D3DFMT_R5G6B5, version},
                                         {Software, D3DFMT_R5G6B5, version},
                                         {Software, D3DFMT_X8R8G8B8, version},
                                         {Software, D3DFMT_X8R8G8B8, version}}));
    // Four candidates at three checks each make 12. A check made for a hardware or mixed candidate
    // would raise the count even if that candidate was then dropped.
    EXPECT_EQ(layer::Checks().size(), software.size() * 3); // type, depth format, match
    EXPECT_THAT(LogLines(),
                ElementsAre("qD3DManager::Init: CreateDevice failed for " + LastCandidate +
                            ": 0x8876017C D3DERR_OUTOFVIDEOMEMORY\n"));
}

// One check that is made to fail for every candidate, and the log line that has to come of it. The
// step is the log's name for the check, which for the depth format says more than the name of the
// call.
struct RefusingCheck {
    const char* name;
    D3dCall check;
    std::string step;
    // The checks a candidate goes through before and at the refusing one.
    int checksPerCandidate;
    HRESULT result;
    std::string resultText;
};

class CandidateCheck : public Candidates, public testing::WithParamInterface<RefusingCheck> {};

// Whatever the check's failure, not only D3DERR_NOTAVAILABLE.
TEST_P(CandidateCheck, RefusingEveryCandidateEndsInitWithItsName) {
    // The check fails each time it is called, so no candidate gets past it.
    layer::SetEveryResult(GetParam().check, GetParam().result);
    EXPECT_FALSE(InitDevice(window, Accept));

    // The program is asked only about candidates that have passed all their checks, so here it
    // hears of none.
    EXPECT_THAT(asked, IsEmpty());
    EXPECT_THAT(layer::DeviceCreations(), IsEmpty());
    // Twelve candidates give 12, 24 or 36 checks, as the first, second or third check refuses. A
    // higher count would mean that a candidate was checked further after its refusal.
    EXPECT_EQ(layer::Checks().size(), EveryCandidate.size() * GetParam().checksPerCandidate);
    EXPECT_THAT(LogLines(), ElementsAre("qD3DManager::Init: " + GetParam().step + " refused " +
                                        LastCandidate + ": " + GetParam().resultText + "\n"));
    EXPECT_THAT(layer::LiveObjects(), IsEmpty());
}

const std::string NotAvailable = "0x8876086A D3DERR_NOTAVAILABLE";

// Each of the three checks fails once with D3DERR_NOTAVAILABLE, and the first two once more with
// another error. The function at the end makes the case's name part of the test's name, so names
// must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Init, CandidateCheck,
    testing::Values(
        RefusingCheck{"DeviceType", D3dCall::CheckDeviceType, "CheckDeviceType", 1,
                      D3DERR_NOTAVAILABLE, NotAvailable},
        RefusingCheck{"DeviceTypeInvalidCall", D3dCall::CheckDeviceType, "CheckDeviceType", 1,
                      D3DERR_INVALIDCALL, "0x8876086C D3DERR_INVALIDCALL"},
        RefusingCheck{"DepthFormat", D3dCall::CheckDeviceFormat,
                      "CheckDeviceFormat of the depth buffer", 2, D3DERR_NOTAVAILABLE,
                      NotAvailable},
        RefusingCheck{"DepthFormatOutOfVideoMemory", D3dCall::CheckDeviceFormat,
                      "CheckDeviceFormat of the depth buffer", 2, D3DERR_OUTOFVIDEOMEMORY,
                      "0x8876017C D3DERR_OUTOFVIDEOMEMORY"},
        RefusingCheck{"DepthMatch", D3dCall::CheckDepthStencilMatch, "CheckDepthStencilMatch",
                      3, D3DERR_NOTAVAILABLE, NotAvailable}),
    [](const testing::TestParamInfo<RefusingCheck>& info) { return info.param.name; });

// Of the ways the candidates ran out, the log names the one that got furthest: a failed
// CreateDevice over a refusal by the program over a refusal by a check.
struct MixedEnding {
    const char* name;
    // Run just before Init, to prepare the model's failures; the verdict below replaces the
    // accepting one that the fixture's SetUp put in place.
    std::function<void()> setUp;
    std::function<bool(DWORD, D3DFORMAT)> verdict;
    std::string logLine;
};

class CandidatesRunningOut : public Candidates,
                             public testing::WithParamInterface<MixedEnding> {};

TEST_P(CandidatesRunningOut, LogTheFailureThatGotFurthest) {
    GetParam().setUp();
    verdict = GetParam().verdict;
    EXPECT_FALSE(InitDevice(window, Accept));
    EXPECT_THAT(LogLines(), ElementsAre(GetParam().logLine));
}

const auto AcceptAll = [](DWORD, D3DFORMAT) { return true; };
// The callback is not told whether a candidate is windowed, so the format decides: on this adapter
// the full-screen candidates are all R5G6B5 and the windowed ones all X8R8G8B8.
const auto RefuseFullScreen = [](DWORD, D3DFORMAT format) { return format != D3DFMT_R5G6B5; };
const auto RefuseWindowed = [](DWORD, D3DFORMAT format) { return format != D3DFMT_X8R8G8B8; };
const auto FailCreating = [] {
    layer::SetEveryResult(D3dCall::CreateDevice, D3DERR_OUTOFVIDEOMEMORY);
};
// The windowed candidates are the last six.
const auto RefuseWindowedChecks = [] {
    // Each candidate makes one CheckDeviceType call, so calls 1 to 6 belong to the full-screen
    // candidates and 7 to 12 to the windowed ones. A change in the number or order of the
    // candidates has to be followed here.
    for (int nth = 7; nth <= 12; ++nth) {
        layer::SetResult(D3dCall::CheckDeviceType, nth, D3DERR_NOTAVAILABLE);
    }
};
// Sixth in EveryCandidate, the last full-screen one. It is expected where the windowed candidates
// after it end at an earlier stage, which must not take its place in the log.
const std::string LastFullScreenNotCreated =
    "qD3DManager::Init: CreateDevice failed for full-screen 800x600 R5G6B5, depth D15S1, "
    "software vertex processing: 0x8876017C D3DERR_OUTOFVIDEOMEMORY\n";

// The order of events varies so that "furthest" cannot be mistaken for "latest". In
// NotCreatedThenRefused, six creations fail, then the program refuses six candidates, and the log
// still names the sixth creation. In RefusedThenChecksFailed, the program's refusals outrank the
// check failures that follow them.
INSTANTIATE_TEST_SUITE_P(
    Init, CandidatesRunningOut,
    testing::Values(MixedEnding{"RefusedThenNotCreated", FailCreating, RefuseFullScreen,
                                "qD3DManager::Init: CreateDevice failed for " + LastCandidate +
                                    ": 0x8876017C D3DERR_OUTOFVIDEOMEMORY\n"},
                    MixedEnding{"NotCreatedThenRefused", FailCreating, RefuseWindowed,
                                LastFullScreenNotCreated},
                    MixedEnding{"RefusedThenChecksFailed", RefuseWindowedChecks,
                                [](DWORD, D3DFORMAT) { return false; },
                                "qD3DManager::Init: the program accepted none of the device "
                                "configurations that the adapter offers\n"},
                    MixedEnding{"NotCreatedThenChecksFailed",
                                [] {
                                    // Both are needed: the first six candidates fail at their
                                    // creation, the last six at their device type check and so
                                    // never reach CreateDevice.
                                    FailCreating();
                                    RefuseWindowedChecks();
                                },
                                AcceptAll, LastFullScreenNotCreated},
                    // The display cannot be put in the mode the adapter lists: the runtime
                    // says so, D3DERR_NOTAVAILABLE.
                    MixedEnding{
                        "ModeUnreachableThenChecksFailed",
                        [] {
                            layer::D3d().unreachableModeFormats = {D3DFMT_R5G6B5};
                            RefuseWindowedChecks();
                        },
                        AcceptAll,
                        "qD3DManager::Init: CreateDevice failed for full-screen 800x600 "
                        "R5G6B5, depth D15S1, software vertex processing: 0x8876086A "
                        "D3DERR_NOTAVAILABLE\n"},
                    // The adapter lists its 640x480 mode first; the modes after it still count.
                    MixedEnding{"NotCreatedAfterAModeCouldNotBeListed",
                                [] {
                                    FailCreating();
                                    // Only the first listing call fails. If Init gave up on the
                                    // list there, no full-screen candidate would exist, and with
                                    // the windowed ones refused the log would say that the program
                                    // accepted none.
                                    layer::SetResult(D3dCall::EnumAdapterModes, 1,
                                                     D3DERR_INVALIDCALL);
                                },
                                RefuseWindowed, LastFullScreenNotCreated}),
    [](const testing::TestParamInfo<MixedEnding>& info) { return info.param.name; });

// The device's presentation parameters, every field.
struct Presentation {
    const char* name;
    LONG clientWidth;
    LONG clientHeight;
    std::function<void()> setUp;
    bool vsync;
    D3DPRESENT_PARAMETERS expected; // hDeviceWindow aside
};

// Built on EngineTest and not on Candidates, since no program callback takes part: these cases are
// about the device that the first candidate gives.
class DevicePresentation : public EngineTest,
                           public testing::WithParamInterface<Presentation> {};

TEST_P(DevicePresentation, HasTheParametersOfTheCandidate) {
    const Presentation& presentation = GetParam();
    const HWND deviceWindow = Window(presentation.clientWidth, presentation.clientHeight);
    presentation.setUp();
    // Init is called directly because InitDevice is given only a window and a callback, while
    // these cases also choose whether to wait for the retrace.
    ASSERT_TRUE(manager.Init(deviceWindow, nullptr, 800, 600, 16, 16, 0, false,
                             presentation.vsync, nullptr));

    // Exactly one creation shows that the first candidate was taken, so the parameters below are
    // its own and not those of a later fallback.
    ASSERT_EQ(layer::DeviceCreations().size(), 1u);
    const layer::DeviceCreation& creation = layer::DeviceCreations().front();
    EXPECT_EQ(creation.focusWindow, deviceWindow);
    const D3DPRESENT_PARAMETERS& p = creation.parameters;
    const D3DPRESENT_PARAMETERS& e = presentation.expected;
    EXPECT_EQ(p.hDeviceWindow, deviceWindow);
    // The numeric fields are compared together, so a mismatch prints all five side by side. The
    // formats below are compared by name, for a readable failure.
    EXPECT_EQ(
        std::vector<UINT>({p.BackBufferWidth, p.BackBufferHeight, p.BackBufferCount,
                           p.FullScreen_RefreshRateInHz, p.FullScreen_PresentationInterval}),
        std::vector<UINT>({e.BackBufferWidth, e.BackBufferHeight, e.BackBufferCount,
                           e.FullScreen_RefreshRateInHz, e.FullScreen_PresentationInterval}));
    EXPECT_EQ(FormatName(p.BackBufferFormat), FormatName(e.BackBufferFormat));
    EXPECT_EQ(FormatName(p.AutoDepthStencilFormat), FormatName(e.AutoDepthStencilFormat));
    EXPECT_EQ(p.MultiSampleType, e.MultiSampleType);
    EXPECT_EQ(p.SwapEffect, e.SwapEffect);
    EXPECT_EQ(p.Windowed, e.Windowed);
    EXPECT_EQ(p.EnableAutoDepthStencil, e.EnableAutoDepthStencil);
    EXPECT_EQ(p.Flags, e.Flags);
}

// A 1280x1024 desktop, 5:4, with no 800x600 mode.
const auto OnlyTheDesktop = [] {
    layer::D3d().desktop = {1280, 1024, 60, D3DFMT_X8R8G8B8};
    // The desktop's own mode is the only one listed, so the 800x600 request finds no full-screen
    // mode and the windowed candidates come first.
    layer::D3d().modes = {layer::D3d().desktop};
};

// The full-screen mode asked for, with its 16-bit depth buffer.
D3DPRESENT_PARAMETERS FullScreen(UINT interval) {
    // Value-initialised, so what is not set below is expected to be zero: not windowed, no
    // multisampling, refresh rate 0 and no flags.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    p.BackBufferFormat = D3DFMT_R5G6B5;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    p.FullScreen_PresentationInterval = interval;
    return p;
}

// The back buffer covers the whole window, not 800x600 of it.
D3DPRESENT_PARAMETERS WindowedOnTheDesktop(D3DSWAPEFFECT swapEffect) {
    // The buffer count and the depth buffer are the same as in full-screen. Direct3D 8 takes no
    // presentation interval but the default for a windowed device, so waiting for the retrace has
    // to show in the swap effect instead.
    D3DPRESENT_PARAMETERS p = FullScreen(D3DPRESENT_INTERVAL_DEFAULT);
    p.BackBufferWidth = 1280;
    p.BackBufferHeight = 1024;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = swapEffect;
    p.Windowed = TRUE;
    return p;
}

// Without vsync a full-screen device presents immediately if the adapter can, and otherwise falls
// back to the default interval; with vsync it uses interval one. A windowed device keeps the
// default interval and goes from DISCARD to COPY_VSYNC.
INSTANTIATE_TEST_SUITE_P(
    Init, DevicePresentation,
    testing::Values(
        Presentation{"FullScreen", 1024, 768, [] {}, false,
                     FullScreen(D3DPRESENT_INTERVAL_IMMEDIATE)},
        Presentation{"FullScreenWithoutImmediatePresentation", 1024, 768,
                     [] { layer::D3d().caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE; },
                     false, FullScreen(D3DPRESENT_INTERVAL_DEFAULT)},
        Presentation{"FullScreenInStepWithTheRetrace", 1024, 768, [] {}, true,
                     FullScreen(D3DPRESENT_INTERVAL_ONE)},
        Presentation{
            "FullScreenInTheLastModeListed", 1024, 768,
            [] {
                // The mode asked for stands behind the desktop's, at the very end of the list, so
                // a search that stopped one entry short would end up windowed.
                layer::D3d().modes = {layer::D3d().desktop, {800, 600, 60, D3DFMT_R5G6B5}};
            },
            false, FullScreen(D3DPRESENT_INTERVAL_IMMEDIATE)},
        Presentation{"WindowedOnAScreenOfAnotherShape", 1280, 1024, OnlyTheDesktop, false,
                     WindowedOnTheDesktop(D3DSWAPEFFECT_DISCARD)},
        Presentation{"WindowedInStepWithTheRetrace", 1280, 1024, OnlyTheDesktop, true,
                     WindowedOnTheDesktop(D3DSWAPEFFECT_COPY_VSYNC)}),
    [](const testing::TestParamInfo<Presentation>& info) { return info.param.name; });

} // namespace
