// The order in which Init tries device configurations, and the windowed fallback.
#include "quarn/core/device_choice.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Width, height, colour bits, depth bits, then windowed and vsync. Tests that vary one of these
// spell out the whole request.
constexpr DeviceRequest ProgramRequest{800, 600, 16, 16, false, false};

// Describes a capable adapter: hardware transform and both presentation intervals. Tests about an
// adapter without one of them change that field afterwards.
AdapterFacts Adapter(std::vector<DisplayMode> modes, Format desktop, Size client) {
    AdapterFacts facts;
    facts.modes = std::move(modes);
    facts.desktopFormat = desktop;
    facts.clientArea = client;
    facts.hardwareTnL = true;
    facts.presentIntervals = PresentIntervalOne | PresentIntervalImmediate;
    return facts;
}

// Fits a request without vsync on an adapter that can present immediately; other intervals need
// their own expectations. One format serves the display and the back buffer, and the swap effect
// stays at the structure's default.
DeviceCandidate Candidate(bool windowed, Size size, Format format, Format depth,
                          uint32_t flags) {
    DeviceCandidate c;
    c.windowed = windowed;
    c.backBuffer = size;
    c.adapterFormat = format;
    c.backBufferFormat = format;
    c.depthFormat = depth;
    c.behaviourFlags = flags;
    c.presentInterval = windowed ? PresentIntervalDefault : PresentIntervalImmediate;
    return c;
}

TEST(DeviceCandidates, FullScreenModeFirstThenWindowedFallbackInDesktopFormat) {
    // The 640x480 mode has the right format but the wrong size, so it must add no candidate.
    // Client area and mode are both 800x600, so the two halves of the list share one size.
    const AdapterFacts adapter = Adapter(
        {{640, 480, Format::R5G6B5}, {800, 600, Format::R5G6B5}}, Format::R5G6B5, {800, 600});
    const auto candidates = DeviceCandidates(ProgramRequest, adapter);

    // Full screen: 3 vertex processings x 2 depth formats of the one matching mode.
    ASSERT_EQ(candidates.size(), 6u + 6u);
    const Size mode{800, 600};
    EXPECT_EQ(candidates[0],
              Candidate(false, mode, Format::R5G6B5, Format::D16, HardwareVertexProcessing));
    EXPECT_EQ(candidates[1],
              Candidate(false, mode, Format::R5G6B5, Format::D15S1, HardwareVertexProcessing));
    // Depth varies fastest, so each vertex processing takes two places: 0 and 1 hardware, 2 and 3
    // mixed, 4 and 5 software.
    EXPECT_EQ(candidates[2].behaviourFlags, MixedVertexProcessing);
    EXPECT_EQ(candidates[4].behaviourFlags, SoftwareVertexProcessing);
    for (size_t i = 6; i < candidates.size(); ++i) {
        EXPECT_TRUE(candidates[i].windowed) << i;
    }
    EXPECT_EQ(candidates[6],
              Candidate(true, mode, Format::R5G6B5, Format::D16, HardwareVertexProcessing));
}

TEST(DeviceCandidates, VertexProcessingVariesSlowerThanDisplayFormat) {
    // The adapter lists X1R5G5B5 first, yet R5G6B5 is expected first: the order comes from the
    // engine's preference and not from the mode list. The unknown desktop format leaves no
    // windowed candidates to count.
    const AdapterFacts adapter = Adapter(
        {{800, 600, Format::X1R5G5B5}, {800, 600, Format::R5G6B5}}, Format::Unknown, {});
    const auto candidates = DeviceCandidates({800, 600, 16, 0, false, false}, adapter);
    // 3 vertex processings x 2 display formats x 1 depth format. Zero depth bits still give one
    // entry, Format::Unknown, which stands for no depth buffer; an empty list there would remove
    // every candidate.
    ASSERT_EQ(candidates.size(), 6u);
    EXPECT_EQ(candidates[0].backBufferFormat, Format::R5G6B5);
    EXPECT_EQ(candidates[1].backBufferFormat, Format::X1R5G5B5);
    EXPECT_EQ(candidates[1].behaviourFlags, HardwareVertexProcessing);
    EXPECT_EQ(candidates[2].behaviourFlags, MixedVertexProcessing);
    EXPECT_EQ(candidates[0].depthFormat, Format::Unknown);
}

TEST(DeviceCandidates, NoModeOfTheAskedSizeFallsBackToAWindowedDeviceOfTheClientSize) {
    // A 1024x768 virtual screen with no 800x600 mode.
    const AdapterFacts adapter =
        Adapter({{1024, 768, Format::X8R8G8B8}}, Format::X8R8G8B8, {1024, 768});
    const auto candidates = DeviceCandidates(ProgramRequest, adapter);
    ASSERT_EQ(candidates.size(), 6u);
    // The back buffer takes the window's 1024x768 and not the 800x600 asked for, and its format is
    // the desktop's although 16 bits were requested.
    EXPECT_EQ(candidates[0], Candidate(true, {1024, 768}, Format::X8R8G8B8, Format::D16,
                                       HardwareVertexProcessing));
    EXPECT_EQ(candidates[0].swapEffect, SwapEffect::Discard);
}

TEST(DeviceCandidates, ModeOfTheAskedSizeButAnotherDepthIsNoFullScreenCandidate) {
    // The size matches but a 32-bit format does not serve a request for 16 colour bits, so the
    // mode is passed over.
    const AdapterFacts adapter =
        Adapter({{800, 600, Format::X8R8G8B8}}, Format::X8R8G8B8, {800, 600});
    const auto candidates = DeviceCandidates(ProgramRequest, adapter);
    // Only the windowed fallback: 3 vertex processings x 2 depth formats.
    ASSERT_EQ(candidates.size(), 6u);
    for (const DeviceCandidate& c : candidates) {
        EXPECT_TRUE(c.windowed);
    }
}

TEST(DeviceCandidates, WithoutHardwareTransformOnlySoftwareVertexProcessing) {
    AdapterFacts adapter = Adapter({{800, 600, Format::R5G6B5}}, Format::R5G6B5, {800, 600});
    adapter.hardwareTnL = false;
    const auto candidates = DeviceCandidates(ProgramRequest, adapter);
    // One vertex processing x 2 depth formats, once full-screen and once windowed.
    ASSERT_EQ(candidates.size(), 4u);
    for (const DeviceCandidate& c : candidates) {
        EXPECT_EQ(c.behaviourFlags, SoftwareVertexProcessing);
    }
}

TEST(DeviceCandidates, WindowedRequestSkipsFullScreenEvenWhenTheModeExists) {
    const AdapterFacts adapter =
        Adapter({{800, 600, Format::R5G6B5}}, Format::X8R8G8B8, {1280, 1024});
    const auto candidates = DeviceCandidates({800, 600, 16, 16, true, false}, adapter);
    // Without this, an empty list would pass the loop below unchecked.
    ASSERT_FALSE(candidates.empty());
    for (const DeviceCandidate& c : candidates) {
        EXPECT_TRUE(c.windowed);
        EXPECT_EQ(c.backBufferFormat, Format::X8R8G8B8);
        EXPECT_EQ(c.backBuffer, (Size{1280, 1024}));
    }
}

// The front of the list is a full-screen candidate and the back a windowed one. Vsync shows in the
// interval of the first and in the swap effect of the second, whose interval stays at the default.
TEST(DeviceCandidates, PresentationFollowsVsyncAndTheAdapterIntervals) {
    AdapterFacts adapter = Adapter({{800, 600, Format::R5G6B5}}, Format::R5G6B5, {800, 600});
    auto vsync = DeviceCandidates({800, 600, 16, 16, false, true}, adapter);
    EXPECT_EQ(vsync.front().presentInterval, PresentIntervalOne);
    EXPECT_EQ(vsync.back().presentInterval, PresentIntervalDefault);
    EXPECT_EQ(vsync.front().swapEffect, SwapEffect::Discard);
    EXPECT_EQ(vsync.back().swapEffect, SwapEffect::CopyVsync);

    // Without vsync, an adapter that can't present immediately gets the default interval; it is
    // not given PresentIntervalOne, which is what a vsync request asks for.
    adapter.presentIntervals = PresentIntervalOne; // no immediate presentation
    EXPECT_EQ(DeviceCandidates(ProgramRequest, adapter).front().presentInterval,
              PresentIntervalDefault);
}

TEST(DeviceCandidates, DepthsTheEngineDoesNotOfferGiveNoCandidates) {
    const AdapterFacts adapter =
        Adapter({{800, 600, Format::R5G6B5}}, Format::R5G6B5, {800, 600});
    // The 800x600 mode and a usable desktop are both there, so it is the unsupported depth alone
    // that empties the list, windowed fallback included. The first request has 24 colour bits, the
    // second 8 depth bits.
    EXPECT_TRUE(DeviceCandidates({800, 600, 24, 16, false, false}, adapter).empty());
    EXPECT_TRUE(DeviceCandidates({800, 600, 16, 8, false, false}, adapter).empty());
}

TEST(DeviceFormats, ColourAndDepthFormatsBestFirst) {
    EXPECT_EQ(DisplayFormatsForColourBits(16),
              (std::vector<Format>{Format::R5G6B5, Format::X1R5G5B5}));
    EXPECT_EQ(DisplayFormatsForColourBits(32), std::vector<Format>{Format::X8R8G8B8});
    EXPECT_TRUE(DisplayFormatsForColourBits(8).empty());
    // No depth buffer is a valid choice with one entry, unlike an unsupported depth, which gives
    // none.
    EXPECT_EQ(DepthFormatsForBits(0), std::vector<Format>{Format::Unknown});
    EXPECT_EQ(DepthFormatsForBits(24),
              (std::vector<Format>{Format::D24X8, Format::D24S8, Format::D24X4S4}));
    EXPECT_EQ(DepthFormatsForBits(32), std::vector<Format>{Format::D32});
}

TEST(WindowedBackBufferSize, ClientAreaUnlessItIsEmpty) {
    EXPECT_EQ(WindowedBackBufferSize({1024, 768}, ProgramRequest), (Size{1024, 768}));
    // One side of zero discards the whole client area: the result is 800x600, not a mixture such
    // as 800x768.
    EXPECT_EQ(WindowedBackBufferSize({0, 768}, ProgramRequest), (Size{800, 600}));
    EXPECT_EQ(WindowedBackBufferSize({1024, 0}, ProgramRequest), (Size{800, 600}));
}

TEST(DescribeCandidate, NamesModeFormatsAndVertexProcessing) {
    EXPECT_EQ(DescribeCandidate(Candidate(false, {800, 600}, Format::R5G6B5, Format::D16,
                                          HardwareVertexProcessing)),
              "full-screen 800x600 R5G6B5, depth D16, hardware vertex processing");
    // An absent depth buffer reads "none" in the description, so a log line doesn't look as if its
    // format had not been recognised.
    EXPECT_EQ(DescribeCandidate(Candidate(true, {1024, 768}, Format::X8R8G8B8, Format::Unknown,
                                          MixedVertexProcessing)),
              "windowed 1024x768 X8R8G8B8, depth none, mixed vertex processing");
}

// Every format a candidate can have: the display formats of each colour depth, the
// desktop's that a windowed candidate takes (whatever the runtime reports, one the engine
// has no name for too) and every depth format.
TEST(DescribeCandidate, NamesEveryFormatTheLogCanShow) {
    const std::pair<Format, const char*> names[] = {
        {Format::R8G8B8, "R8G8B8"},
        {Format::A8R8G8B8, "A8R8G8B8"},
        {Format::X8R8G8B8, "X8R8G8B8"},
        {Format::R5G6B5, "R5G6B5"},
        {Format::X1R5G5B5, "X1R5G5B5"},
        {Format::A1R5G5B5, "A1R5G5B5"},
        {Format::D32, "D32"},
        {Format::D15S1, "D15S1"},
        {Format::D24S8, "D24S8"},
        {Format::D24X8, "D24X8"},
        {Format::D24X4S4, "D24X4S4"},
        {Format::D16, "D16"},
        {static_cast<Format>(26), "unknown"}, // A4R4G4B4, no format of the engine's
    };
    for (const auto& [format, name] : names) {
        // Adds the expected name to a failure's message, which tells the rows of the loop apart.
        SCOPED_TRACE(name);
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(FormatName(format), name);
    }
    EXPECT_EQ(DescribeCandidate(Candidate(true, {640, 480}, Format::A8R8G8B8, Format::D24X4S4,
                                          SoftwareVertexProcessing)),
              "windowed 640x480 A8R8G8B8, depth D24X4S4, software vertex processing");
}

} // namespace
} // namespace quarn
