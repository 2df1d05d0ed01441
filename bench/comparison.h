// Pairs each benchmark of the library with the same work done with glm, so that the
// report can set every figure beside glm's.
#pragma once

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using BenchmarkFunction = void(benchmark::State&);

// Registers the two benchmarks of one operation as "<operation>/lumwick" and
// "<operation>/glm". Returns true, so that a file can register its pairs in the
// initialiser of a global.
bool Compare(const std::string& operation, BenchmarkFunction* lumwick, BenchmarkFunction* glm);

// The operations registered so far, in the order of registration.
const std::vector<std::string>& ComparedOperations();
