// The assembled vertex shader: its exact tokens, the program they encode, and its source.
#include "scene/shader_data.h"
#include "tests/support/vs11_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Checks the shader array three ways: token by token against a literal table, as a decoded
// program, and against the assembler source on disk. ShaderTokens is the view of the array that
// all the tests read. DecodeVs11 turns it into a listing, and ReadShaderSource builds strings of
// the same form from the text, so the two vectors compare directly. That view casts DWORDs to
// uint32_t, and this size check keeps one index equal to one token.
static_assert(sizeof(DWORD) == sizeof(uint32_t));

const uint32_t* ShaderTokens() {
    return reinterpret_cast<const uint32_t*>(VertexShaderCode);
}

// The assembler's output for vs.vsa, eight DWORDs a row.
// clang-format off
constexpr uint32_t AssembledShader[98] = {
    0xFFFE0101, 0x0004FFFE, 0x454C4946, 0x73765C2E, 0x6173762E, 0x765C2E00, 0x0002FFFE, 0x454E494C,
    0x00000001, 0x0002FFFE, 0x454E494C, 0x00000002, 0x0002FFFE, 0x454E494C, 0x00000003, 0x0002FFFE,
    0x454E494C, 0x00000004, 0x0002FFFE, 0x454E494C, 0x00000005, 0x0002FFFE, 0x454E494C, 0x00000006,
    0x0002FFFE, 0x454E494C, 0x00000007, 0x0002FFFE, 0x454E494C, 0x00000008, 0x0002FFFE, 0x454E494C,
    0x00000009, 0x0002FFFE, 0x454E494C, 0x0000000A, 0x0002FFFE, 0x454E494C, 0x0000000B, 0x0002FFFE,
    0x454E494C, 0x0000000C, 0x0002FFFE, 0x454E494C, 0x0000000D, 0x0002FFFE, 0x454E494C, 0x0000000E,
    0x0002FFFE, 0x454E494C, 0x0000000E, 0x00000009, 0xC0010000, 0x90E40000, 0xA0E40004, 0x0002FFFE,
    0x454E494C, 0x0000000F, 0x0002FFFE, 0x454E494C, 0x0000000F, 0x00000009, 0xC0020000, 0x90E40000,
    0xA0E40005, 0x0002FFFE, 0x454E494C, 0x00000010, 0x0002FFFE, 0x454E494C, 0x00000010, 0x00000009,
    0xC0040000, 0x90E40000, 0xA0E40006, 0x0002FFFE, 0x454E494C, 0x00000011, 0x0002FFFE, 0x454E494C,
    0x00000011, 0x00000009, 0xC0080000, 0x90E40000, 0xA0E40007, 0x0002FFFE, 0x454E494C, 0x00000012,
    0x0002FFFE, 0x454E494C, 0x00000012, 0x00000001, 0xE0030000, 0x90E40007, 0x0002FFFE, 0x454E494C,
    0x00000013, 0x0000FFFF};
// clang-format on

TEST(VertexShaderCode, EqualsTheAssembledTokens) {
    // EXPECT rather than ASSERT, so one run reports every token that differs.
    for (size_t i = 0; i < 98; ++i) {
        EXPECT_EQ(ShaderTokens()[i], AssembledShader[i])
            << "DWORD " << i << std::hex << ": 0x" << ShaderTokens()[i] << " instead of 0x"
            << AssembledShader[i];
    }

    // The FILE record as the device reads it, fill bytes after the name included.
    const unsigned char fileRecord[16] = {'F', 'I', 'L', 'E', '.',  '\\', 'v',  's',
                                          '.', 'v', 's', 'a', 0x00, 0x2E, 0x5C, 0x76};
    // Tokens 2 to 5, low byte first: 0x454C4946 lies in memory as F, I, L, E, and token 5,
    // 0x765C2E00, gives the name's terminating zero and then three fill bytes.
    EXPECT_EQ(0, std::memcmp(&VertexShaderCode[2], fileRecord, sizeof fileRecord));
}

TEST(VertexShaderCode, DecodesToTheTransformProgram) {
    const Vs11Listing listing = DecodeVs11(ShaderTokens(), 98);
    // A failed decode stops the test here, since the listing's other fields mean little without
    // it.
    ASSERT_TRUE(listing.ok) << listing.error;
    EXPECT_EQ(listing.tokenCount, 98u) << "the only end token must be the last DWORD";
    EXPECT_EQ(listing.file, ".\\vs.vsa");

    // One LINE record per source line, two for each line that holds an instruction.
    const std::vector<uint32_t> lines = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                         13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19};
    EXPECT_EQ(listing.lines, lines);

    const std::vector<std::string> program = {
        "14: dp4 oPos.x, v0, c4", "15: dp4 oPos.y, v0, c5", "16: dp4 oPos.z, v0, c6",
        "17: dp4 oPos.w, v0, c7", "18: mov oT0.xy, v7"};
    EXPECT_EQ(listing.instructions, program);
}

// What the source text says, in a form that compares with Vs11Listing without further conversion.
struct ShaderSource {
    size_t lineCount = 0;
    std::string version;
    std::vector<std::string> instructions; // "line: opcode operand, operand", as listed
};

// Reads the assembler source the way the assembler counts it: comments start at ';' or
// "//", the version directive yields no instruction, every other non-blank line does.
ShaderSource ReadShaderSource(const char* path) {
    ShaderSource source;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // Counted before any line is skipped, so blank and comment lines still advance the numbers
        // that the instructions carry.
        ++source.lineCount;
        // The earlier of the two comment marks wins. A mark that is absent gives npos, the largest
        // size_t, so with neither present substr keeps the whole line.
        line = line.substr(0, std::min(line.find(';'), line.find("//")));
        // With commas turned into blanks, "v0,c4" and "v0, c4" split into the same words.
        for (char& c : line) {
            if (c == ',') {
                c = ' ';
            }
        }
        std::istringstream words(line);
        std::string opcode, operand, operands;
        if (!(words >> opcode)) {
            continue;
        }
        if (opcode.starts_with("vs.")) {
            source.version = opcode;
            continue;
        }
        while (words >> operand) {
            operands += (operands.empty() ? "" : ", ") + operand;
        }
        source.instructions.push_back(std::to_string(source.lineCount) + ": " + opcode + " " +
                                      operands);
    }
    return source;
}

TEST(VertexShaderCode, MatchesItsSourceFile) {
    const ShaderSource source = ReadShaderSource(LUMWICK_SHADER_SOURCE);
    // A file that fails to open yields no lines, so the count is 0 and the message names the path.
    ASSERT_EQ(source.lineCount, 19u) << "cannot read " << LUMWICK_SHADER_SOURCE;
    EXPECT_EQ(source.version, "vs.1.1");

    const Vs11Listing listing = DecodeVs11(ShaderTokens(), 98);
    ASSERT_TRUE(listing.ok) << listing.error;
    EXPECT_EQ(source.instructions, listing.instructions);
    // Compares the name without its directory: in ".\vs.vsa" the last backslash is at 1, so the
    // rest starts at 2. With no backslash, npos + 1 wraps to 0 and the whole name is kept.
    EXPECT_EQ(listing.file.substr(listing.file.rfind('\\') + 1), "vs.vsa");
}

} // namespace
