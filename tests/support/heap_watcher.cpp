// The heap watcher. On the host, in a plain build, it replaces the C allocator's entry
// points and forwards them to glibc's own (__libc_malloc and its kin, which glibc exports
// for this purpose), and operator new goes to the replaced malloc; a block's bytes are what
// malloc_usable_size gives. Under AddressSanitizer the sanitizer owns the allocator and
// must not be replaced: the watcher then uses the sanitizer's documented allocation hooks
// instead, and a block's bytes are the size asked for. On Windows the C allocator lives in
// the C runtime's DLL, beyond a program's replacing, so only operator new and delete are
// replaced; a block's bytes are what _msize gives.
#include "tests/support/heap_watcher.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#if defined(_WIN32)
#include <malloc.h> // _msize
#endif

namespace {
bool watching = false;
long allocations = 0;
size_t largestAllocation = 0;
// The heap's bytes are watched all the time, between Start and Stop or not, so that a
// block allocated before Start and freed after it is taken off what it added. Blocks from
// before the watch began can take the figure below zero, hence the sign.
int64_t heldBytes = 0;
int64_t startBytes = 0;
int64_t peakBytes = 0;

// `asked` is the size requested, `bytes` what the block holds.
void Allocated(size_t asked, size_t bytes) {
    if (watching) {
        ++allocations;
        if (asked > largestAllocation) {
            largestAllocation = asked;
        }
    }
    heldBytes += static_cast<int64_t>(bytes);
    if (heldBytes > peakBytes) {
        peakBytes = heldBytes;
    }
}

void Freed(size_t bytes) {
    heldBytes -= static_cast<int64_t>(bytes);
}
} // namespace

namespace heap_watcher {

void Start() {
    allocations = 0;
    largestAllocation = 0;
    startBytes = peakBytes = heldBytes;
    watching = true;
}

long Stop() {
    watching = false;
    return allocations;
}

size_t PeakBytes() {
    return static_cast<size_t>(peakBytes - startBytes);
}

size_t HeldBytes() {
    return static_cast<size_t>(heldBytes - startBytes);
}

size_t LargestAllocation() {
    return largestAllocation;
}

} // namespace heap_watcher

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMWICK_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LUMWICK_UNDER_ASAN 1
#endif

#if defined(LUMWICK_UNDER_ASAN)

// Declared here because GCC installs no sanitizer headers; clang's
// <sanitizer/allocator_interface.h> declares them alike.
extern "C" int
__sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                          void (*freeHook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);

namespace {
void OnAllocation(const volatile void*, size_t size) {
    Allocated(size, size);
}

// The hook runs before the block is released, so its size can still be asked for.
void OnFree(const volatile void* p) {
    Freed(__sanitizer_get_allocated_size(p));
}

[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree);
} // namespace

#elif defined(_WIN32)

// The C allocator is the run-time DLL's own, so operator new notes its blocks itself.
namespace {
void* NewBlock(size_t size) {
    void* p = std::malloc(size);
    if (p != nullptr) {
        Allocated(size, _msize(p));
    }
    return p;
}

void DeleteBlock(void* p) {
    if (p != nullptr) {
        Freed(_msize(p));
    }
    std::free(p);
}
} // namespace

#else

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
size_t malloc_usable_size(void* p) noexcept;
}

namespace {
void* Noted(void* p, size_t asked) {
    if (p != nullptr) {
        Allocated(asked, malloc_usable_size(p));
    }
    return p;
}
} // namespace

extern "C" {
void* malloc(size_t size) noexcept {
    return Noted(__libc_malloc(size), size);
}

void* calloc(size_t count, size_t size) noexcept {
    return Noted(__libc_calloc(count, size), count * size);
}

// A failed realloc leaves the old block as it was, still held.
void* realloc(void* p, size_t size) noexcept {
    const size_t before = p != nullptr ? malloc_usable_size(p) : 0;
    void* moved = __libc_realloc(p, size);
    if (moved != nullptr || size == 0) {
        Freed(before);
    }
    Allocated(size, moved != nullptr ? malloc_usable_size(moved) : 0);
    return moved;
}

void* memalign(size_t alignment, size_t size) noexcept {
    return Noted(__libc_memalign(alignment, size), size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return Noted(__libc_memalign(alignment, size), size);
}

int posix_memalign(void** p, size_t alignment, size_t size) noexcept {
    *p = Noted(__libc_memalign(alignment, size), size);
    return *p != nullptr ? 0 : ENOMEM;
}

void free(void* p) noexcept {
    if (p != nullptr) {
        Freed(malloc_usable_size(p));
    }
    __libc_free(p);
}
}

// The replaced malloc and free note operator new's blocks.
namespace {
void* NewBlock(size_t size) {
    return std::malloc(size);
}

void DeleteBlock(void* p) {
    std::free(p);
}
} // namespace

void* operator new(size_t size, std::align_val_t alignment) {
    if (void* p = aligned_alloc(static_cast<size_t>(alignment), size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}

#endif

#if !defined(LUMWICK_UNDER_ASAN)

// The array and nothrow forms of the standard library forward to these.
void* operator new(size_t size) {
    if (void* p = NewBlock(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    DeleteBlock(p);
}

void operator delete(void* p, size_t) noexcept {
    DeleteBlock(p);
}

#endif
