// Counts the heap allocations the process makes while counting is on, and watches the
// bytes they hold: every call of malloc, calloc, realloc, aligned_alloc, posix_memalign
// and memalign, and every operator new, whatever library makes it. Single-threaded use
// only.
#pragma once

#include <cstddef>

namespace allocation_counter {

void Start();
// Stops counting and returns the allocations since Start.
long Stop();
// The most bytes that the heap held at any moment between Start and Stop beyond what it
// held at Start.
size_t PeakBytes();
// The bytes that the heap holds now beyond what it held at Start.
size_t HeldBytes();

} // namespace allocation_counter
