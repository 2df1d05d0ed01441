// Registers each benchmark of ours with its peer's, and keeps the list of pairs that the
// benchmark program reads to give each of ours as a ratio against its peer's figure.
#include "bench/comparison.h"

namespace {
// A function-local static is built on the first call, so Compare can run from the initialisers of
// globals in other translation units, whichever unit is initialised first.
std::vector<Comparison>& Registered() {
    static std::vector<Comparison> comparisons;
    return comparisons;
}
} // namespace

bool Compare(const std::string& operation, BenchmarkFunction lumwick, const std::string& peer,
             BenchmarkFunction peerFunction) {
    benchmark::RegisterBenchmark((operation + "/lumwick").c_str(), std::move(lumwick));
    benchmark::RegisterBenchmark((operation + "/" + peer).c_str(), std::move(peerFunction));
    // Kept apart rather than joined, because the report builds its lookup keys from the two parts
    // again.
    Registered().push_back({operation, peer});
    return true;
}

bool Compare(const std::string& operation, BenchmarkFunction lumwick, BenchmarkFunction glm) {
    return Compare(operation, std::move(lumwick), "glm", std::move(glm));
}

const std::vector<Comparison>& Comparisons() {
    return Registered();
}
