#!/usr/bin/env bash
# Fuzzes the engine's BMP reader: builds bmp_fuzzer with clang (the fuzz preset: libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into build/fuzz, writes the reader's test
# files as seeds and runs the fuzzer for SECONDS (default 60).
# Usage: scripts/fuzz-bmp.sh [SECONDS]
# The corpus grows in build/fuzz/bmp-corpus across runs; crashing inputs land in
# build/fuzz/bmp-crashes, libFuzzer's full output in build/fuzz/bmp-fuzz.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build/fuzz
seeds=$build/bmp-seeds
corpus=$build/bmp-corpus
crashes=$build/bmp-crashes
log=$build/bmp-fuzz.log

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

rm -rf "$seeds"
"$build/tests/quarn/bmp/bmp_corpus_writer" "$seeds"
mkdir -p "$corpus" "$crashes"

echo "fuzz-bmp.sh: running bmp_fuzzer for $seconds s (output in $log)"
status=0
"$build/fuzz/bmp_fuzzer" "$corpus" "$seeds" \
  -max_len=65536 -rss_limit_mb=2048 -timeout=5 -max_total_time="$seconds" \
  -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
finds=$(find "$crashes" -type f | wc -l)
echo "fuzz-bmp.sh: ${executions:-?} executions in $seconds s, corpus of" \
  "$(find "$corpus" -type f | wc -l) inputs, $finds crashing input(s) in $crashes"
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log"
  exit "$status"
fi
