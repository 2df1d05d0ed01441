// The fuzzer's check of one input: the whole read's result is sound (an image within the
// reader's limits, or a reason and no image) and a read of the same bytes in the smallest
// pieces a source can ask for agrees with it, reason for reason and row for row
// (fuzz/rows_of_image.h). The host tests feed it whole reads made wrong for a file.
#pragma once

#include "tests/support/bmp_image.h"

#include <cstdint>
#include <span>
#include <string>

// What a whole read of a file gave, as bmptest::DecodeBmp gives it.
struct WholeRead {
    bool loaded = false;
    bmptest::Image image;
    std::string reason;
};

WholeRead ReadWhole(std::span<const uint8_t> file);

// Empty when the whole read is sound and the piecewise read agrees with it; otherwise the
// first fault.
std::string ReadFault(std::span<const uint8_t> file, const WholeRead& whole);
