// A checking reader of Direct3D 8 vs.1.1 token streams for tests: it validates every token
// and lists the program back as assembler text, so a test can see what a device would get.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Vs11Listing {
    bool ok = false;
    std::string error;           // the first fault found, starting with its DWORD index
    std::string file;            // the name in the FILE record, empty when there is none
    std::vector<uint32_t> lines; // the numbers of all LINE records, in stream order
    // One entry per instruction, e.g. "14: dp4 oPos.x, v0, c4", prefixed with the number
    // of the last LINE record before it (no prefix when none came before it).
    std::vector<std::string> instructions;
    size_t tokenCount = 0; // DWORDs up to and including the end token, when ok
};

// Reads the stream at tokens, looking at no more than maxTokens DWORDs. It knows the
// instructions dp4 and mov and rejects all others, and rejects modifiers, relative
// addressing and registers that vs.1.1 lacks or cannot use in that position.
Vs11Listing DecodeVs11(const uint32_t* tokens, size_t maxTokens);
