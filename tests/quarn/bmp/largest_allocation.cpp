// Replaces the global operator new and delete of the test program with ones that note the
// largest request.
#include "tests/quarn/bmp/largest_allocation.h"

#include <cstdlib>
#include <new>

namespace {

size_t largestAllocation = 0;

} // namespace

void* operator new(size_t size) {
    if (size > largestAllocation) {
        largestAllocation = size;
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

namespace bmptest {

void ResetLargestAllocation() {
    largestAllocation = 0;
}

size_t LargestAllocation() {
    return largestAllocation;
}

} // namespace bmptest
