// Holds the engine's log lines to the text a user reads, and every Direct3D 8 result code
// to its documented name, so that a failure's line says what went wrong.
#include "quarn/core/error_names.h"
#include "quarn/core/log_line.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// An HRESULT as the program holds it: negative in a 32-bit signed value.
long Code(uint32_t bits) {
    // Going through int32_t carries the sign into a 64-bit long: 0x8876086C becomes -2005530516
    // whatever the width of long. Converted directly, it would stay positive where long has 64
    // bits.
    return static_cast<int32_t>(bits);
}

// Every code that Direct3D 8 documents for its calls, with its documented value.
TEST(ResultName, NamesEachDocumentedCode) {
    struct NamedCode {
        uint32_t code;
        const char* name;
    };
    static constexpr NamedCode Codes[] = {
        {0x8876017C, "D3DERR_OUTOFVIDEOMEMORY"},
        {0x88760818, "D3DERR_WRONGTEXTUREFORMAT"},
        {0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
        {0x8876081A, "D3DERR_UNSUPPORTEDCOLORARG"},
        {0x8876081B, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
        {0x8876081C, "D3DERR_UNSUPPORTEDALPHAARG"},
        {0x8876081D, "D3DERR_TOOMANYOPERATIONS"},
        {0x8876081E, "D3DERR_CONFLICTINGTEXTUREFILTER"},
        {0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE"},
        {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE"},
        {0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
        {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {0x88760827, "D3DERR_DRIVERINTERNALERROR"},
        {0x88760866, "D3DERR_NOTFOUND"},
        {0x88760867, "D3DERR_MOREDATA"},
        {0x88760868, "D3DERR_DEVICELOST"},
        {0x88760869, "D3DERR_DEVICENOTRESET"},
        {0x8876086A, "D3DERR_NOTAVAILABLE"},
        {0x8876086B, "D3DERR_INVALIDDEVICE"},
        {0x8876086C, "D3DERR_INVALIDCALL"},
        {0x8876086D, "D3DERR_DRIVERINVALIDCALL"},
        {0x80004001, "E_NOTIMPL"},
        {0x80004002, "E_NOINTERFACE"},
        {0x80004003, "E_POINTER"},
        {0x80004005, "E_FAIL"},
        {0x8007000E, "E_OUTOFMEMORY"},
        {0x80070057, "E_INVALIDARG"},
    };
    for (const NamedCode& c : Codes) {
        // EXPECT_STREQ compares characters and accepts null, so a code without a name shows as a
        // failure here instead of crashing the test.
        EXPECT_STREQ(ResultName(Code(c.code)), c.name);
        // The same bits as an unsigned long, as a 64-bit long can hold them.
        EXPECT_STREQ(ResultName(static_cast<long>(c.code)), c.name);
    }
}

TEST(ResultName, NamesNothingElse) {
    EXPECT_EQ(ResultName(0), nullptr);
    // This code shares its upper half, 0x8876, with the Direct3D codes in the table, so matching
    // that half alone is not enough to give a name.
    EXPECT_EQ(ResultName(Code(0x88760001)), nullptr);
    EXPECT_EQ(ResultName(Code(0x88760820)), nullptr); // between two codes
    EXPECT_EQ(ResultName(126), nullptr);
}

// The message brings its own newline, which has to move: the code and name go in after "failed",
// and the newline ends the line again. Otherwise the code would land on a line of its own.
TEST(ErrorLine, AppendsTheCodeInHexadecimalAndItsNameBeforeTheNewline) {
    EXPECT_EQ(ErrorLine("Game_Main: clear failed\n", Code(0x8876086C)),
              "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL\n");
    EXPECT_EQ(ErrorLine("Game_Main: present failed\n", Code(0x88760868)),
              "Game_Main: present failed: 0x88760868 D3DERR_DEVICELOST\n");
}

TEST(ErrorLine, UnknownCodesGetTheirDigitsOnlyAndEveryLineEndsInANewline) {
    // 126 is 0x7E, padded to eight digits. This message has no newline, so one is added, and
    // without a name no space is left after the digits.
    EXPECT_EQ(ErrorLine("d3d8.dll could not be loaded", 126),
              "d3d8.dll could not be loaded: 0x0000007E\n");
    // As a long this is -1. Only 32 bits may be printed, or a 64-bit long would give sixteen
    // digits.
    EXPECT_EQ(ErrorLine("x\n", Code(0xFFFFFFFF)), "x: 0xFFFFFFFF\n");
    EXPECT_EQ(ErrorLine(nullptr, 0), "(no message): 0x00000000\n");
}

// Unlike ErrorLine, this adds no newline to a message that lacks one. Null is the exception, as
// its placeholder text comes with a newline.
TEST(WriteLine, PassesTheMessageAsItStands) {
    EXPECT_EQ(WriteLine("Game_Init: Manager.Init failed\n"),
              "Game_Init: Manager.Init failed\n");
    EXPECT_EQ(WriteLine("no newline"), "no newline");
    EXPECT_EQ(WriteLine(""), "");
    EXPECT_EQ(WriteLine(nullptr), "(no message)\n");
}

} // namespace
} // namespace quarn
