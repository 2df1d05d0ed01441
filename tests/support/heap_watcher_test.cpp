// The heap watcher sees what the standard library allocates, and the bytes come and go: the
// frame loop's count of zero and a texture load's peak mean something only if it does.
#include "tests/support/heap_watcher.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(AllocationCounter, CountsTheStandardLibrarysAllocationsAndTheirPeak) {
    heap_watcher::Start();
    {
        const std::vector<int> numbers(1000);
        const std::string text(100, 'x');
    }
    const std::vector<char> later(3000);
    EXPECT_EQ(heap_watcher::Stop(), 3);
    EXPECT_GE(heap_watcher::PeakBytes(), 4000 + 101u);
    EXPECT_LT(heap_watcher::PeakBytes(), 4000 + 101u + 256);
}

} // namespace
