// Watches the test program's heap: the largest single allocation since the last reset, so a
// test can show that a call did not size memory from a file's numbers.
#pragma once

#include <cstddef>

namespace bmptest {

void ResetLargestAllocation();
size_t LargestAllocation();

} // namespace bmptest
