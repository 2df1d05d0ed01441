// The allocation counter. In a plain build it replaces the C allocator's entry points and
// forwards them to glibc's own (__libc_malloc and its kin, which glibc exports for this
// purpose), and operator new goes to the replaced malloc. Under AddressSanitizer the
// sanitizer owns the allocator and must not be replaced: the counter then uses the
// sanitizer's documented allocation hook instead.
#include "tests/alloc/allocation_counter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;

void Count() {
    if (counting)
        ++allocations;
}
} // namespace

namespace allocation_counter {

void Start() {
    allocations = 0;
    counting = true;
}

long Stop() {
    counting = false;
    return allocations;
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
// <sanitizer/allocator_interface.h> declares it alike.
extern "C" int
__sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                          void (*freeHook)(const volatile void*));

namespace {
void OnAllocation(const volatile void*, size_t) {
    Count();
}

// The sanitizer installs its hooks in pairs only.
void OnFree(const volatile void*) {}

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

void* malloc(size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) noexcept {
    Count();
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** p, size_t alignment, size_t size) noexcept {
    Count();
    *p = __libc_memalign(alignment, size);
    return *p != nullptr ? 0 : ENOMEM;
}

void free(void* p) noexcept {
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
