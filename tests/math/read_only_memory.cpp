// Makes the read-only page of read_only_memory.h with the system's own calls
// (VirtualAlloc and VirtualProtect on Windows, mmap and mprotect on the host), and stops
// the test program with the failed call's name when there is no page to be had.
#include "tests/math/read_only_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace {
// Large enough for any value the tests protect, and a whole page on both systems.
constexpr size_t PageSize = 4096;

// Without the page the test cannot run at all; say why and stop.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "ReadOnlyPage: %s failed\n", what);
    std::abort();
}
} // namespace

ReadOnlyPage::ReadOnlyPage(const void* data, size_t size) {
    if (size > PageSize) {
        Fail("size check");
    }
#if defined(_WIN32)
    pPage = VirtualAlloc(nullptr, PageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (pPage == nullptr) {
        Fail("VirtualAlloc");
    }
    std::memcpy(pPage, data, size);
    DWORD previous;
    if (!VirtualProtect(pPage, PageSize, PAGE_READONLY, &previous)) {
        Fail("VirtualProtect");
    }
#else
    pPage = mmap(nullptr, PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pPage == MAP_FAILED) {
        Fail("mmap");
    }
    std::memcpy(pPage, data, size);
    if (mprotect(pPage, PageSize, PROT_READ) != 0) {
        Fail("mprotect");
    }
#endif
}

ReadOnlyPage::~ReadOnlyPage() {
#if defined(_WIN32)
    VirtualFree(pPage, 0, MEM_RELEASE);
#else
    munmap(pPage, PageSize);
#endif
}
