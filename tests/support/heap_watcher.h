// Watches the test program's heap between Start and Stop: the allocations, the bytes they
// hold and their peak, and the largest single request, so that a test can show that a loop
// allocates nothing, that a load holds little beside what it makes, or that a call did not
// size memory from a file's numbers. On the host it sees every call of malloc, calloc,
// realloc, aligned_alloc, posix_memalign and memalign, and every operator new, whatever
// library makes it; on Windows every operator new but the aligned ones. Single-threaded use
// only.
#pragma once

#include <cstddef>

namespace heap_watcher {

void Start();
// Stops watching and returns the allocations since Start.
long Stop();
// The most bytes that the heap held at any moment between Start and Stop beyond what it
// held at Start.
size_t PeakBytes();
// The bytes that the heap holds now beyond what it held at Start.
size_t HeldBytes();
// The most bytes that one allocation between Start and Stop asked for.
size_t LargestAllocation();

} // namespace heap_watcher
