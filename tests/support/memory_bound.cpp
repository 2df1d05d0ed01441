// Bounds a host test program's address space, so that a fault that allocates without end
// (a log test whose file never fills, its text kept by the model) fails that test
// at 1 GiB instead of taking the machine's memory until its timeout. Not under
// AddressSanitizer, whose shadow memory reserves terabytes of address space up front:
// there the test presets' ASAN_OPTIONS bound the resident memory instead.
#include <sys/resource.h>

#if !defined(__SANITIZE_ADDRESS__)

namespace {

// The largest test today, the engine loading the largest image it accepts, needs between
// 192 and 256 MiB of address space; this leaves it four times that.
constexpr rlim_t MaxAddressSpace = rlim_t{1} << 30;

// Before main and every test; a tighter bound set from outside stays.
[[gnu::constructor]] void BoundAddressSpace() {
    rlimit bound{};
    if (getrlimit(RLIMIT_AS, &bound) == 0 && bound.rlim_cur > MaxAddressSpace) {
        bound.rlim_cur = MaxAddressSpace;
        setrlimit(RLIMIT_AS, &bound);
    }
}

} // namespace

#endif
