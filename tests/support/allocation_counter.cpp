// The allocation counter. In a plain build it replaces the C allocator's entry points and
// forwards them to glibc's own (__libc_malloc and its kin, which glibc exports for this
// purpose), and operator new goes to the replaced malloc; a block's bytes are what
// malloc_usable_size gives. Under AddressSanitizer the sanitizer owns the allocator and
// must not be replaced: the counter then uses the sanitizer's documented allocation hooks
// instead, and a block's bytes are the size asked for.
#include "tests/support/allocation_counter.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;
// The heap's bytes are watched all the time, counting or not, so that a block allocated
// before Start and freed after it is taken off what it added. Blocks from before the
// watch began can take the figure below zero, hence the sign.
int64_t heldBytes = 0;
int64_t startBytes = 0;
int64_t peakBytes = 0;

void Allocated(size_t bytes) {
    if (counting)
        ++allocations;
    heldBytes += static_cast<int64_t>(bytes);
    if (heldBytes > peakBytes)
        peakBytes = heldBytes;
}

void Freed(size_t bytes) {
    heldBytes -= static_cast<int64_t>(bytes);
}
} // namespace

namespace allocation_counter {

void Start() {
    allocations = 0;
    startBytes = peakBytes = heldBytes;
    counting = true;
}

long Stop() {
    counting = false;
    return allocations;
}

size_t PeakBytes() {
    return static_cast<size_t>(peakBytes - startBytes);
}

size_t HeldBytes() {
    return static_cast<size_t>(heldBytes - startBytes);
}

} // namespace allocation_counter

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
    Allocated(size);
}

// The hook runs before the block is released, so its size can still be asked for.
void OnFree(const volatile void* p) {
    Freed(__sanitizer_get_allocated_size(p));
}

[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree);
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
void* Noted(void* p) {
    if (p != nullptr)
        Allocated(malloc_usable_size(p));
    return p;
}
} // namespace

extern "C" {
void* malloc(size_t size) noexcept {
    return Noted(__libc_malloc(size));
}

void* calloc(size_t count, size_t size) noexcept {
    return Noted(__libc_calloc(count, size));
}

// A failed realloc leaves the old block as it was, still held.
void* realloc(void* p, size_t size) noexcept {
    const size_t before = p != nullptr ? malloc_usable_size(p) : 0;
    void* moved = __libc_realloc(p, size);
    if (moved != nullptr || size == 0)
        Freed(before);
    Allocated(moved != nullptr ? malloc_usable_size(moved) : 0);
    return moved;
}

void* memalign(size_t alignment, size_t size) noexcept {
    return Noted(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return Noted(__libc_memalign(alignment, size));
}

int posix_memalign(void** p, size_t alignment, size_t size) noexcept {
    *p = Noted(__libc_memalign(alignment, size));
    return *p != nullptr ? 0 : ENOMEM;
}

void free(void* p) noexcept {
    if (p != nullptr)
        Freed(malloc_usable_size(p));
    __libc_free(p);
}
}

// The array and nothrow forms of the standard library forward to these two.
void* operator new(size_t size) {
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new(size_t size, std::align_val_t alignment) {
    if (void* p = aligned_alloc(static_cast<size_t>(alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}

#endif
