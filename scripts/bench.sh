#!/usr/bin/env bash
# Builds the host benchmarks and runs them: each operation of the math library and the
# whole frame, beside the same work done with glm. The benchmarks compile their own
# optimised copies of the sources, whatever the preset's build type. Google Benchmark's
# "Library was built as DEBUG" speaks of Debian's libbenchmark, built without NDEBUG, not
# of the code measured: the timed loops are compiled here with -O3 -DNDEBUG. Not part of
# the tests: the figures depend on the machine and on what else it is doing. It takes
# about 4 minutes (4 min 11 s measured, the build already done).
# Usage: scripts/bench.sh [Google Benchmark options, e.g. --benchmark_filter=Mat4]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset host >/dev/null
cmake --build --preset host -j "$(nproc)" --target lumwick_bench

# On one processor, so that the scheduler does not move the runs between processors;
# the repetitions are interleaved, so that a drift of the machine's speed weighs on the
# library's runs and glm's alike.
exec taskset -c "$(($(nproc) - 1))" build/host/bench/lumwick_bench \
  --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true "$@"
