// Counts the heap allocations the process makes while counting is on: every call of
// malloc, calloc, realloc, aligned_alloc, posix_memalign and memalign, and every operator
// new, whatever library makes it. Single-threaded use only.
#pragma once

namespace allocation_counter {

void Start();
// Stops counting and returns the allocations since Start.
long Stop();

} // namespace allocation_counter
