#!/usr/bin/env bash
# Sets up a fresh machine, checks the sources' format, builds every preset from nothing and
# runs every test: the host suite natively, again under the sanitizers and again optimised
# (host-release, the build the benchmarks are measured in, so that they are built here too
# and keep building; they are not run), each Windows build (x64 and x86) under Wine with its
# unit tests and the end-to-end runs of the demo, and a bounded fuzz run of the BMP reader.
# Each stage's full output goes to build/logs/STAGE.log; the terminal gets a line as each
# stage starts and ends, its progress while it runs (scripts/progress.py: the build's
# percentage, the tests done and failed, each failed test by name), the failures of a failed
# stage, and a summary: one line per stage, the verdict, and the count of all tests. Exits
# non-zero when any stage failed.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || { echo "test.sh: setting up the machine failed"; exit 1; }

logs=build/logs
mkdir -p "$logs"
jobs=$(nproc)
summary=()
total_passed=0
total_failed=0
started=$SECONDS

duration() {
    local s=$1
    if [ "$s" -ge 60 ]; then echo "$((s / 60)) min $((s % 60)) s"; else echo "$s s"; fi
}

# finish STAGE PASSED FAILED SECONDS [NOTE]: the stage's summary line.
finish() {
    local line
    line=$(printf '%-14s %d passed, %d failed (%s)%s' "$1:" "$2" "$3" "$(duration "$4")" "${5:+; $5}")
    summary+=("$line")
    total_passed=$((total_passed + $2))
    total_failed=$((total_failed + $3))
    echo "$line"
}

# A CTest preset's stage: configure, build, test. A build that fails counts as one failed
# test, since none of its tests could run.
ctest_stage() {
    local preset=$1 log=$logs/$1.log begun=$SECONDS
    echo "== $preset: building and testing (output in $log)"
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; } 2>&1 |
        python3 scripts/progress.py "$preset" "$log"; then
        tail -n 40 "$log"
        finish "$preset" 0 1 $((SECONDS - begun)) "the build failed"
        return
    fi
    ctest --preset "$preset" 2>&1 | python3 scripts/progress.py "$preset" "$log" --append
    local counts passed failed
    counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -n 1)
    if [ -z "$counts" ]; then
        tail -n 40 "$log"
        finish "$preset" 0 1 $((SECONDS - begun)) "CTest reported no result"
        return
    fi
    failed=${counts% *}
    passed=$((${counts#* } - failed))
    if [ "$failed" -ne 0 ]; then
        # Each failed test's output, as CTest printed it on failure, then the list.
        awk '/^ *[0-9]+\/[0-9]+ Test +#/ { shown = /\*\*\*/ } shown' "$log" | head -n 200
        sed -n '/^The following tests FAILED:/,$p' "$log"
    fi
    finish "$preset" "$passed" "$failed" $((SECONDS - begun))
}

echo "== format: the C++ sources against .clang-format (output in $logs/format.log)"
begun=$SECONDS
if bash scripts/format.sh --check >"$logs/format.log" 2>&1; then
    finish format 1 0 $((SECONDS - begun))
else
    cat "$logs/format.log"
    finish format 0 1 $((SECONDS - begun)) "scripts/format.sh formats them"
fi

for preset in host host-asan host-release windows-x64 windows-x86; do
    ctest_stage "$preset"
done

echo "== fuzz: fuzzing the BMP reader for 60 s (output in $logs/fuzz.log)"
begun=$SECONDS
if bash scripts/fuzz-bmp.sh 60 2>&1 | python3 scripts/progress.py fuzz "$logs/fuzz.log"; then
    finish fuzz 1 0 $((SECONDS - begun)) "$(sed -n 's/^fuzz-bmp.sh: \([0-9?]* executions in .* crashing input(s)\).*/\1/p' "$logs/fuzz.log")"
else
    tail -n 60 "$logs/fuzz.log"
    finish fuzz 0 1 $((SECONDS - begun))
fi

echo "== summary"
printf '%s\n' "${summary[@]}"
if [ "$total_failed" -eq 0 ]; then
    echo "test.sh: every stage passed in $(duration $((SECONDS - started)))"
else
    echo "test.sh: FAILED, $total_failed failure(s), in $(duration $((SECONDS - started)))"
fi
echo "total: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
