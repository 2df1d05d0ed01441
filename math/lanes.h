// Four floats in one register, through the compiler's vector extension: an SSE register
// on x86-64 and on 32-bit x86, whose builds both have SSE2 as their baseline (see the
// toolchain files in cmake/), and plain floats on a processor without such a unit. The
// matrix routines move whole rows with it: a row stored in one piece can be loaded in one
// piece straight from the store buffer by the next routine, where a row stored in parts
// would stall that load.
#pragma once

#include <cstring>

typedef float Lanes __attribute__((vector_size(16)));

// A matrix is aligned only as a float is, so rows go through memcpy, which becomes one
// unaligned load or store.
inline Lanes LoadLanes(const float* first) {
    Lanes lanes;
    std::memcpy(&lanes, first, sizeof lanes);
    return lanes;
}

inline void StoreLanes(float* first, Lanes lanes) {
    std::memcpy(first, &lanes, sizeof lanes);
}

inline Lanes Broadcast(float s) {
    return Lanes{s, s, s, s};
}
