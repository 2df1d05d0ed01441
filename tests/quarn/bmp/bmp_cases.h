// The BMP reader's test files as tables of named cases, each with what the reader must do
// with it: load it as a stated image, or refuse it with a reason that contains a stated
// keyword. The same tables seed the BMP fuzzer.
#pragma once

#include "tests/support/bmp_image.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bmptest {

struct BmpCase {
    std::string name;
    std::vector<uint8_t> file;
    std::optional<bmptest::Image> expected; // set: the file loads as this image
    std::string reasonKeyword;              // otherwise: the file is refused for this
};

// Every header size, depth, encoding and row order that image editors write, and palette
// indices beyond the colour table, which load as black.
std::vector<BmpCase> ValidBmpCases();

// Files that are broken, inconsistent or built to make a reader misbehave.
std::vector<BmpCase> HostileBmpCases();

// GoogleTest names the failing case with this instead of dumping its bytes.
void PrintTo(const BmpCase& bmpCase, std::ostream* out);

} // namespace bmptest
