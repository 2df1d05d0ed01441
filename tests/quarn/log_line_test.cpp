// The text of the engine's log lines and the names of Direct3D result codes.
#include "quarn/core/error_names.h"
#include "quarn/core/log_line.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// An HRESULT as the program holds it: negative in a 32-bit signed value.
long Code(uint32_t bits) {
    return static_cast<int32_t>(bits);
}

TEST(ResultName, NamesDirect3DAndCommonCodesAndNothingElse) {
    EXPECT_STREQ(ResultName(Code(0x8876086A)), "D3DERR_NOTAVAILABLE");
    EXPECT_STREQ(ResultName(Code(0x8876086C)), "D3DERR_INVALIDCALL");
    EXPECT_STREQ(ResultName(Code(0x8876017C)), "D3DERR_OUTOFVIDEOMEMORY");
    EXPECT_STREQ(ResultName(Code(0x88760868)), "D3DERR_DEVICELOST");
    EXPECT_STREQ(ResultName(Code(0x8007000E)), "E_OUTOFMEMORY");
    // The same bits as an unsigned long, as a 64-bit long can hold them.
    EXPECT_STREQ(ResultName(static_cast<long>(0x8876086Cu)), "D3DERR_INVALIDCALL");
    EXPECT_EQ(ResultName(0), nullptr);
    EXPECT_EQ(ResultName(Code(0x88760001)), nullptr);
    EXPECT_EQ(ResultName(126), nullptr);
}

TEST(ErrorLine, AppendsTheCodeInHexadecimalAndItsNameBeforeTheNewline) {
    EXPECT_EQ(ErrorLine("Game_Main: clear failed\n", Code(0x8876086C)),
              "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL\n");
    EXPECT_EQ(ErrorLine("Game_Main: present failed\n", Code(0x88760868)),
              "Game_Main: present failed: 0x88760868 D3DERR_DEVICELOST\n");
}

TEST(ErrorLine, UnknownCodesGetTheirDigitsOnlyAndEveryLineEndsInANewline) {
    EXPECT_EQ(ErrorLine("d3d8.dll could not be loaded", 126),
              "d3d8.dll could not be loaded: 0x0000007E\n");
    EXPECT_EQ(ErrorLine("x\n", Code(0xFFFFFFFF)), "x: 0xFFFFFFFF\n");
    EXPECT_EQ(ErrorLine(nullptr, 0), "(no message): 0x00000000\n");
}

TEST(WriteLine, PassesTheMessageAsItStands) {
    EXPECT_EQ(WriteLine("Game_Init: Manager.Init failed\n"),
              "Game_Init: Manager.Init failed\n");
    EXPECT_EQ(WriteLine("no newline"), "no newline");
    EXPECT_EQ(WriteLine(""), "");
    EXPECT_EQ(WriteLine(nullptr), "(no message)\n");
}

} // namespace
} // namespace quarn
