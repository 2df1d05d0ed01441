// The decoder must reject broken streams, or its listings of good ones prove nothing.
#include "tests/support/vs11_decoder.h"

#include <gtest/gtest.h>
#include <iterator>

namespace {

// Feeds hand-written token arrays to DecodeVs11 and compares the listing or the error text
// exactly. Two tests cover streams that must be accepted; a parameterized suite runs the broken
// ones, each with the one message it must produce. The tokens are spelled out as numbers instead
// of shared with the decoder, so a wrong constant there makes a test fail.
constexpr uint32_t Version = 0xFFFE0101, End = 0x0000FFFF;
// The comment token's upper half is its length, 2 DWORDs: the tag and the line number that follows
// it.
constexpr uint32_t Line = 0x0002FFFE, LineTag = 0x454E494C;
// In the operands, bits 28-30 give the register type and the low bits its number: 0xA0E40004 is
// type 2, number 4, with the unchanged swizzle 0xE4, hence c4.
constexpr uint32_t Dp4 = 9, OPosX = 0xC0010000, V0 = 0x90E40000, C4 = 0xA0E40004;

// One LINE record stands before two instructions, so both must carry its number. The second
// instruction covers the full write mask, a replicated swizzle and a mixed one.
TEST(DecodeVs11, ListsInstructionsWithTheirLines) {
    // clang-format off
    const uint32_t stream[] = {
        Version,
        Line, LineTag, 3,
        Dp4, OPosX, V0, C4,
        Dp4, 0xC00F0000, 0x90000000, 0xA0240004, // all of oPos, v0.xxxx, c4.xyzx
        End};
    // clang-format on
    const Vs11Listing listing = DecodeVs11(stream, std::size(stream));
    // Stops the test on a failed decode and prints the decoder's error, which says more than the
    // comparisons below would.
    ASSERT_TRUE(listing.ok) << listing.error;
    EXPECT_EQ(listing.tokenCount, std::size(stream));
    EXPECT_EQ(listing.file, "");
    const std::vector<std::string> expected = {"3: dp4 oPos.x, v0, c4",
                                               "3: dp4 oPos, v0.x, c4.xyzx"};
    EXPECT_EQ(listing.instructions, expected);
}

// The value behind the end token would be a faulty instruction token if read, so success shows
// that the walk stopped. The count is 2, not the array's 3.
TEST(DecodeVs11, StopsAtTheEndTokenWithinTheLimit) {
    const uint32_t stream[] = {Version, End, 0xDEADBEEF};
    const Vs11Listing listing = DecodeVs11(stream, std::size(stream));
    ASSERT_TRUE(listing.ok) << listing.error;
    EXPECT_EQ(listing.tokenCount, 2u);
}

// The name becomes part of the test's name, so it must be unique in the list and made of letters,
// digits or underscores.
struct BrokenStream {
    const char* name;
    std::vector<uint32_t> tokens;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenStream. Without it the parameter would be printed as raw bytes.
void PrintTo(const BrokenStream& broken, std::ostream* out) {
    *out << broken.name;
}

class DecodeVs11Rejects : public testing::TestWithParam<BrokenStream> {};

// The whole message is compared, including the DWORD index, so a fault found at the wrong token
// fails too. Operand faults name the operand's index, not that of its instruction.
TEST_P(DecodeVs11Rejects, WithTheFaultAndItsPlace) {
    const BrokenStream& broken = GetParam();
    const Vs11Listing listing = DecodeVs11(broken.tokens.data(), broken.tokens.size());
    EXPECT_FALSE(listing.ok);
    EXPECT_EQ(listing.error, broken.error);
}

// Each stream should hold a single fault that is reached first, because decoding ends there and
// later ones would go untested. In "CommentPastTheEnd", for example, the length is 4 but only 3
// DWORDs follow.
INSTANTIATE_TEST_SUITE_P(
    BrokenStreams, DecodeVs11Rejects,
    testing::Values(
        BrokenStream{"Empty", {}, "DWORD 0: no tokens"},
        BrokenStream{"PixelShaderVersion",
                     {0xFFFF0101, End},
                     "DWORD 0: expected the vs.1.1 version token, found 0xFFFF0101"},
        BrokenStream{"CommentPastTheEnd",
                     {Version, 0x0004FFFE, LineTag, 1, End},
                     "DWORD 1: comment of 4 DWORDs runs past the end of the stream"},
        BrokenStream{"LineRecordOfWrongLength",
                     {Version, 0x0001FFFE, LineTag, End},
                     "DWORD 1: LINE record of 1 DWORDs, not 2"},
        BrokenStream{"FileNameWithoutZero",
                     {Version, 0x0002FFFE, 0x454C4946, 0x73765C2E, End},
                     "DWORD 1: FILE record whose name has no terminating zero"},
        BrokenStream{"MissingEnd",
                     {Version, Line, LineTag, 1, Dp4, OPosX, V0, C4},
                     "DWORD 8: no end token within 8 DWORDs"},
        BrokenStream{"UnknownOpcode",
                     {Version, 2, OPosX, V0, C4, End},
                     "DWORD 1: unknown opcode 0x00000002"},
        BrokenStream{"CoIssuedInstruction",
                     {Version, 0x40000001, OPosX, V0, End},
                     "DWORD 1: instruction token 0x40000001 has bits 16-31 set"},
        BrokenStream{"SecondVersionToken",
                     {Version, Version, End},
                     "DWORD 1: version token 0xFFFE0101 after the start"},
        BrokenStream{"InstructionPastTheEnd",
                     {Version, Dp4, OPosX, V0},
                     "DWORD 1: dp4 runs past the end of the stream"},
        BrokenStream{"SaturatedDestination",
                     {Version, Dp4, 0xC0110000, V0, C4, End},
                     "DWORD 2: destination 0xC0110000 has a result modifier"},
        BrokenStream{"EmptyWriteMask",
                     {Version, Dp4, 0xC0000000, V0, C4, End},
                     "DWORD 2: destination 0xC0000000 writes no component"},
        BrokenStream{"WriteToInput",
                     {Version, Dp4, 0x900F0000, V0, C4, End},
                     "DWORD 2: destination 0x900F0000 is no writable vs.1.1 register"},
        BrokenStream{"NegatedSource",
                     {Version, Dp4, OPosX, 0x91E40000, C4, End},
                     "DWORD 3: source 0x91E40000 has a source modifier"},
        BrokenStream{"RelativeAddressing",
                     {Version, Dp4, OPosX, V0, 0xA0E42004, End},
                     "DWORD 4: source 0xA0E42004 uses relative addressing"},
        BrokenStream{"InputPastTheLast",
                     {Version, Dp4, OPosX, 0x90E40010, C4, End},
                     "DWORD 3: source 0x90E40010 is no readable vs.1.1 register"},
        BrokenStream{"SourceWithoutParameterBit",
                     {Version, Dp4, OPosX, 0x10E40000, C4, End},
                     "DWORD 3: source 0x10E40000 lacks the parameter bit 31"}),
    [](const testing::TestParamInfo<BrokenStream>& info) { return info.param.name; });

} // namespace
