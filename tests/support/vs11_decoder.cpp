// Walks a vs.1.1 token stream token class by token class, stopping at the first fault.
#include "tests/support/vs11_decoder.h"

#include <array>
#include <cstdio>
#include <optional>
#include <span>

namespace {

// Turns a token array into a Vs11Listing through one Decoder object per call. Walk checks the
// version token, then hands each following token to ReadComment or ReadInstruction, which move the
// shared index past what they consumed. A LINE record sets currentLine, and later instructions
// carry that number in their text until another LINE record replaces it. Operands go through
// ReadRegister, which checks the fixed bits and looks the register up in the tables. A fault
// anywhere goes to Fail, and the false result travels back up to Run, leaving what was listed
// before it in place.
constexpr uint32_t VersionVs11 = 0xFFFE0101;
constexpr uint32_t EndToken = 0x0000FFFF;
constexpr uint32_t CommentOpcode = 0xFFFE;
constexpr uint32_t ParameterBit = 1u << 31;

// Packs four characters with the first in the lowest byte, so Tag("LINE") is 0x454E494C. The casts
// to uint8_t keep a negative char from spreading its sign into the higher bytes.
constexpr uint32_t Tag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
           uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
}

// The sources count sets both how many operand tokens are read after the destination and how far
// the walk advances.
struct Instruction {
    uint32_t opcode;
    const char* name;
    size_t sources;
};
constexpr Instruction KnownInstructions[] = {{1, "mov", 1}, {9, "dp4", 2}};

// The register files of vs.1.1 by register type, with how many registers each has.
struct RegisterFile {
    uint32_t type;
    const char* prefix;
    uint32_t count;
    bool readable;
    bool writable;
};
// A null prefix makes RegisterName take the name from RasterOutputNames, so that row's count must
// not exceed the array's size.
constexpr RegisterFile RegisterFiles[] = {
    {0, "r", 12, true, true},     // temporaries
    {1, "v", 16, true, false},    // inputs
    {2, "c", 96, true, false},    // constants
    {3, "a", 1, false, true},     // address register, read only through relative addressing
    {4, nullptr, 3, false, true}, // rasterizer outputs, named one by one
    {5, "oD", 2, false, true},    // colour outputs
    {6, "oT", 8, false, true}};   // texture coordinate outputs
constexpr std::array<const char*, 3> RasterOutputNames = {"oPos", "oFog", "oPts"};

// Fields of parameter tokens that vs.1.1 leaves zero here, and what a set field means.
struct ZeroField {
    int low;
    int count;
    const char* fault;
};
// Checked in this order, so a token with several of these fields set is reported for the first one
// only.
constexpr ZeroField DestinationZeroFields[] = {{24, 4, "has a result shift"},
                                               {20, 4, "has a result modifier"},
                                               {13, 3, "has reserved bits 13-15 set"}};
constexpr ZeroField SourceZeroFields[] = {{24, 4, "has a source modifier"},
                                          {13, 1, "uses relative addressing"},
                                          {14, 2, "has reserved bits 14-15 set"}};

constexpr char Components[] = "xyzw";

// Eleven chars hold "0x", eight digits and the terminating zero.
std::string Hex(uint32_t value) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(value));
    return text;
}

// Extracts count bits starting at bit low; count must stay below 32 for the shift to be defined.
// Bits(0xC0010000, 28, 3) is 4, the rasterizer output type.
uint32_t Bits(uint32_t token, int low, int count) {
    return token >> low & ((1u << count) - 1);
}

// The assembler's name of a register, or nothing when vs.1.1 has no such register or
// does not allow it on that side of an instruction.
std::optional<std::string> RegisterName(uint32_t type, uint32_t number, bool written) {
    for (const RegisterFile& file : RegisterFiles) {
        if (file.type != type) {
            continue;
        }
        // The count check comes before the array lookup below and keeps its index in range. Inputs
        // have count 16, so v15 passes and number 16 yields nothing.
        if (number >= file.count || !(written ? file.writable : file.readable)) {
            return std::nullopt;
        }
        if (file.prefix == nullptr) {
            return RasterOutputNames[number];
        }
        return file.prefix + std::to_string(number);
    }
    return std::nullopt;
}

class Decoder {
public:
    Decoder(const uint32_t* tokens, size_t maxTokens) : tokens(tokens), maxTokens(maxTokens) {}

    // On failure the returned listing still holds the records and instructions read before the
    // fault, while tokenCount stays 0.
    Vs11Listing Run() {
        listing.ok = Walk();
        return listing;
    }

private:
    const uint32_t* tokens;
    size_t maxTokens;
    Vs11Listing listing;
    // Empty until the first LINE record, which keeps "no line yet" apart from a line numbered 0.
    std::optional<uint32_t> currentLine;

    // Always returns false, so callers can record the fault and leave in one statement.
    bool Fail(size_t at, const std::string& what) {
        listing.error = "DWORD " + std::to_string(at) + ": " + what;
        return false;
    }

    bool Walk() {
        if (tokens == nullptr || maxTokens == 0) {
            return Fail(0, "no tokens");
        }
        if (tokens[0] != VersionVs11) {
            return Fail(0, "expected the vs.1.1 version token, found " + Hex(tokens[0]));
        }
        // The loop has no step of its own: both readers take the index by reference and advance it
        // by at least one when they succeed.
        for (size_t at = 1; at < maxTokens;) {
            const uint32_t token = tokens[at];
            if (token == EndToken) {
                listing.tokenCount = at + 1;
                return true;
            }
            // Only the low 16 bits mark a comment, since the upper half carries its length. The
            // end token differs in those bits and was handled above.
            const bool read =
                (token & 0xFFFF) == CommentOpcode ? ReadComment(at) : ReadInstruction(at);
            if (!read) {
                return false;
            }
        }
        return Fail(maxTokens, "no end token within " + std::to_string(maxTokens) + " DWORDs");
    }

    bool ReadComment(size_t& at) {
        const uint32_t token = tokens[at];
        if (token & 1u << 31) {
            return Fail(at, "comment token " + Hex(token) + " has bit 31 set");
        }
        const size_t length = Bits(token, 16, 15);
        // The subtraction cannot wrap, because the index is below maxTokens here. With 5 tokens
        // and a comment at 1, at most 3 payload DWORDs fit.
        if (length > maxTokens - at - 1) {
            return Fail(at, "comment of " + std::to_string(length) +
                                " DWORDs runs past the end of the stream");
        }
        const uint32_t* payload = tokens + at + 1;
        // The length test comes first because an empty comment may have no DWORD after it to read.
        // Comments with neither tag are skipped unexamined.
        if (length > 0 && payload[0] == Tag("FILE") && !ReadFileRecord(at, payload, length)) {
            return false;
        }
        if (length > 0 && payload[0] == Tag("LINE") && !ReadLineRecord(at, payload, length)) {
            return false;
        }
        at += 1 + length;
        return true;
    }

    bool ReadFileRecord(size_t at, const uint32_t* payload, size_t length) {
        if (!listing.file.empty()) {
            return Fail(at, "second FILE record");
        }
        std::string name;
        // Starts at byte 4, behind the tag, and takes each DWORD's bytes from the lowest up. A
        // record holding only the tag never enters the loop and fails below.
        for (size_t byte = 4; byte < 4 * length; ++byte) {
            const char c = char(Bits(payload[byte / 4], int(8 * (byte % 4)), 8));
            if (c == '\0') {
                // An empty name must be refused, since an empty listing.file is what tells that no
                // FILE record has been seen.
                if (name.empty()) {
                    return Fail(at, "FILE record with an empty name");
                }
                listing.file = name;
                return true;
            }
            name += c;
        }
        return Fail(at, "FILE record whose name has no terminating zero");
    }

    bool ReadLineRecord(size_t at, const uint32_t* payload, size_t length) {
        // The length includes the tag, so 2 means the tag and one line number.
        if (length != 2) {
            return Fail(at, "LINE record of " + std::to_string(length) + " DWORDs, not 2");
        }
        currentLine = payload[1];
        listing.lines.push_back(payload[1]);
        return true;
    }

    bool ReadInstruction(size_t& at) {
        const uint32_t token = tokens[at];
        // Tested before the general check of the upper bits, which would also reject this token
        // but with a less exact message.
        if ((token & 0xFFFF0000) == (VersionVs11 & 0xFFFF0000)) {
            return Fail(at, "version token " + Hex(token) + " after the start");
        }
        if (token & 0xFFFF0000) {
            return Fail(at, "instruction token " + Hex(token) + " has bits 16-31 set");
        }
        const Instruction* instruction = nullptr;
        for (const Instruction& known : KnownInstructions) {
            if (known.opcode == token) {
                instruction = &known;
            }
        }
        if (instruction == nullptr) {
            return Fail(at, "unknown opcode " + Hex(token));
        }
        // The instruction token, one destination and the sources must all fit. A dp4 at index 1 of
        // 4 tokens needs 3 operands but has 2 left, so 3 >= 3 fails.
        if (1 + instruction->sources >= maxTokens - at) {
            return Fail(at,
                        std::string(instruction->name) + " runs past the end of the stream");
        }

        std::string text = std::string(instruction->name) + " ";
        if (!AppendDestination(at + 1, text)) {
            return false;
        }
        // Sources begin two tokens after the opcode, behind the destination.
        for (size_t source = 0; source < instruction->sources; ++source) {
            text += ", ";
            if (!AppendSource(at + 2 + source, text)) {
                return false;
            }
        }
        if (currentLine) {
            text = std::to_string(*currentLine) + ": " + text;
        }
        listing.instructions.push_back(text);
        // Moved only now, so the faults above still report the position of the instruction itself.
        at += 2 + instruction->sources;
        return true;
    }

    // Checks what destination and source tokens have in common and names the register.
    std::optional<std::string> ReadRegister(size_t at, const char* role,
                                            std::span<const ZeroField> zeroFields,
                                            bool written) {
        const uint32_t token = tokens[at];
        const std::string fault = std::string(role) + " " + Hex(token) + " ";
        if (!(token & ParameterBit)) {
            Fail(at, fault + "lacks the parameter bit 31");
            return std::nullopt;
        }
        for (const ZeroField& field : zeroFields) {
            if (Bits(token, field.low, field.count) != 0) {
                Fail(at, fault + field.fault);
                return std::nullopt;
            }
        }
        // The type field has three bits but the table ends at 6, so type 7 finds no row and is
        // rejected here as well.
        auto name = RegisterName(Bits(token, 28, 3), Bits(token, 0, 13), written);
        if (!name) {
            Fail(at,
                 fault + (written ? "is no writable" : "is no readable") + " vs.1.1 register");
        }
        return name;
    }

    bool AppendDestination(size_t at, std::string& text) {
        const auto name = ReadRegister(at, "destination", DestinationZeroFields, true);
        if (!name) {
            return false;
        }
        const uint32_t mask = Bits(tokens[at], 16, 4);
        if (mask == 0) {
            return Fail(at, "destination " + Hex(tokens[at]) + " writes no component");
        }
        text += *name;
        // A full mask is written without a suffix. Otherwise bit 0 stands for x and bit 3 for w,
        // so mask 0xA gives ".yw".
        if (mask != 0xF) {
            text += '.';
            for (int component = 0; component < 4; ++component) {
                if (mask & 1u << component) {
                    text += Components[component];
                }
            }
        }
        return true;
    }

    bool AppendSource(size_t at, std::string& text) {
        const auto name = ReadRegister(at, "source", SourceZeroFields, false);
        if (!name) {
            return false;
        }
        text += *name;
        const uint32_t swizzle = Bits(tokens[at], 16, 8);
        // 0xE4 holds 0, 1, 2, 3 in its bit pairs from the lowest up, which is plain xyzw and needs
        // no suffix.
        if (swizzle == 0xE4) {
            return true;
        }
        std::string selected;
        for (int component = 0; component < 4; ++component) {
            selected += Components[Bits(swizzle, 2 * component, 2)];
        }
        // A swizzle that repeats one component is shortened: 0x00 selects xxxx and prints ".x",
        // while 0x24 selects and prints ".xyzx".
        const bool replicated = selected.find_first_not_of(selected[0]) == std::string::npos;
        text += '.' + (replicated ? selected.substr(0, 1) : selected);
        return true;
    }
};

} // namespace

Vs11Listing DecodeVs11(const uint32_t* tokens, size_t maxTokens) {
    return Decoder(tokens, maxTokens).Run();
}
