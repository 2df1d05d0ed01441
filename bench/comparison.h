// Pairs each benchmark of ours with the same work done by a peer (glm, stb_image, a plain
// decoder), so that the report can set every figure beside the peer's.
#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

using BenchmarkFunction = std::function<void(benchmark::State&)>;

// Registers the two benchmarks of one operation as "<operation>/lumwick" and
// "<operation>/<peer>". Returns true, so that a file can register its pairs in the
// initialiser of a global.
bool Compare(const std::string& operation, BenchmarkFunction lumwick, const std::string& peer,
             BenchmarkFunction peerFunction);
// The same with glm as the peer.
bool Compare(const std::string& operation, BenchmarkFunction lumwick, BenchmarkFunction glm);

struct Comparison {
    std::string operation;
    std::string peer;
};
// The operations registered so far, in the order of registration.
const std::vector<Comparison>& Comparisons();

// The name of the counter in which a benchmark reports the most heap bytes that one of its
// iterations held; the report sets it beside the peer's too.
inline constexpr const char* HeapPeakCounter = "heap_peak";
