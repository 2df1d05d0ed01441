#!/usr/bin/env bash
# Builds the host benchmarks and runs them: each operation of the math library and the
# whole frame, beside the same work done with glm (about 4 minutes, 4 min 11 s measured,
# the build already done); or, with `texture`, the texture path: the BMP reader beside
# stb_image on each layout both read, its RLE decoder beside a plain one, and the whole
# LoadFromFile over the Linux layer's Direct3D 8 model beside stb_image with a plain upload
# and beside a copy of the file, with each one's heap peak (about 4 minutes). They are
# built in the host-release preset, with the libraries they measure, as the shipping build
# is optimised. Google Benchmark's "Library was built as DEBUG" speaks of Debian's
# libbenchmark, built without NDEBUG, not of the code measured: the timed loops are
# compiled here with -O3 -DNDEBUG. Not part of the tests: the figures depend on the machine
# and on what else it is doing.
# Usage: scripts/bench.sh [texture] [Google Benchmark options, e.g. --benchmark_filter=Mat4]
set -euo pipefail
cd "$(dirname "$0")/.."

program=lumwick_bench
repetitions=10
if [ "${1:-}" = texture ]; then
  program=lumwick_texture_bench
  repetitions=5
  shift
fi

bash scripts/install-deps.sh
cmake --preset host-release >/dev/null
cmake --build --preset host-release -j "$(nproc)" --target "$program"

# On one processor, so that the scheduler does not move the runs between processors;
# the repetitions are interleaved, so that a drift of the machine's speed weighs on the
# library's runs and the peer's alike.
exec taskset -c "$(($(nproc) - 1))" "build/host-release/bench/$program" \
  --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true "$@"
