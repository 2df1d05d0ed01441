// libFuzzer target for the engine's BMP reader: any bytes must give a sound image or a
// reason, never a crash, an out-of-bounds access, a hang or an unbounded allocation (the
// sanitizers and libFuzzer's limits catch those; the checks here catch wrong results).
// Each input is read twice, whole and in the smallest pieces a source can ask for, a row
// or an RLE step at a time, which must give the same image or the same reason. The
// piecewise rows are compared with the whole image's as they arrive, through one row
// (fuzz/read_check.h), so that an input claiming a large image costs one image, not two.
#include "fuzz/read_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const std::string fault = ReadFault(file, ReadWhole(file));
    if (!fault.empty()) {
        std::fprintf(stderr, "bmp_fuzzer: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
