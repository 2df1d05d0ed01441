// Registration of the benchmark pairs.
#include "bench/comparison.h"

namespace {
std::vector<std::string>& Operations() {
    static std::vector<std::string> operations;
    return operations;
}
} // namespace

bool Compare(const std::string& operation, BenchmarkFunction* lumwick, BenchmarkFunction* glm) {
    benchmark::RegisterBenchmark((operation + "/lumwick").c_str(), lumwick);
    benchmark::RegisterBenchmark((operation + "/glm").c_str(), glm);
    Operations().push_back(operation);
    return true;
}

const std::vector<std::string>& ComparedOperations() {
    return Operations();
}
