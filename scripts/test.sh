#!/usr/bin/env bash
# Sets up a fresh machine, checks the sources' format, builds every preset and runs every
# test: the host suite natively, again under the sanitizers and again optimised
# (host-release, the build the benchmarks are measured in, so that they are built here too
# and keep building; they are not run), each Windows build (x64 and x86) under Wine with its
# unit tests and the end-to-end runs of the demo, and a bounded fuzz run of the BMP reader.
# A fresh clone, as CI's, builds from nothing; a tree built before is brought up to date.
#
# The stages run side by side in two lanes, each building one preset at a time on every
# processor and starting its tests as soon as that build is done, in the background, while
# the next preset builds: one lane builds the fuzzer (which then fuzzes for a minute on one
# processor) and the host presets, the other the Windows presets, whose tests under Wine
# run side by side too (cmake/WinePrefixes.cmake).
#
# Each stage's full output goes to build/logs/STAGE.log; the terminal gets a line as each
# stage starts and ends, one status line of what every running stage does
# (scripts/progress.py: the build's percentage, the tests done and failed; rewritten in
# place on a terminal, a plain line every 10 s elsewhere), each failed test by name as it ends, the failures of a
# failed stage, and a summary: one line per stage, the verdict, and the count of all tests.
# Exits non-zero when any stage failed.
#
# For a day's work the arguments choose (scripts/test-stages.sh): presets, each run alone,
# and the fuzzing's length, which 0 leaves out.
# Usage: scripts/test.sh [PRESET...] [--fuzz-seconds N]
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/test-stages.sh "$@"

bash scripts/install-deps.sh || { echo "test.sh: setting up the machine failed"; exit 1; }

logs=build/logs
mkdir -p "$logs"
rm -f "$logs"/*.status "$logs"/*.result
jobs=$(nproc)
# Tests under Wine mostly wait (cmake/WinePrefixes.cmake): at least four side by side. But
# a demo's run keeps about two processors busy (Wine and Mesa's renderer), and both Windows
# stages may test at once: each starts at most half as many runs as there are processors.
wine_jobs=$((jobs / 2 < 4 ? 4 : jobs / 2))
started=$SECONDS
terminal=
[ -t 1 ] && terminal=1
declare -A begun

duration() {
    local s=$1
    if [ "$s" -ge 60 ]; then echo "$((s / 60)) min $((s % 60)) s"; else echo "$s s"; fi
}

# say TEXT: a line of its own, above the status line on a terminal.
say() {
    if [ -n "$terminal" ]; then printf '\r\033[K%s\n' "$1"; else printf '%s\n' "$1"; fi
}

# show_lines: the lines on the input, each above the status line.
show_lines() {
    local line
    while IFS= read -r line; do say "$line"; done
}

# finish STAGE PASSED FAILED SECONDS [NOTE]: the stage's summary line, shown now and kept
# for the summary.
finish() {
    local line
    line=$(printf '%-14s %d passed, %d failed (%s)%s' "$1:" "$2" "$3" "$(duration "$4")" "${5:+; $5}")
    printf '%d %d %s\n' "$2" "$3" "$line" >"$logs/$1.result"
    say "$line"
}

# show_status: every second, the one line of what the running stages do, from the status
# files that progress.py keeps.
show_status() {
    local shown=$SECONDS line file
    while sleep 1; do
        line=
        for file in "$logs"/*.status; do
            [ -f "$file" ] && line+="${line:+ | }$(cat "$file" 2>/dev/null)"
        done
        [ -n "$line" ] || continue
        if [ -n "$terminal" ]; then
            printf '\r\033[K%s' "${line:0:$(($(tput cols 2>/dev/null || echo 120) - 1))}"
        elif [ $((SECONDS - shown)) -ge 10 ]; then
            printf '  %s (%s)\n' "$line" "$(duration $((SECONDS - started)))"
            shown=$SECONDS
        fi
    done
}

# build_preset PRESET: configures and builds the preset; a build that fails finishes the
# stage as one failed test, since none of its tests could run.
build_preset() {
    local preset=$1 log=$logs/$1.log
    begun[$preset]=$SECONDS
    say "== $preset: building (output in $log)"
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; } 2>&1 |
        python3 scripts/progress.py "$preset" "$log" --status "$logs/$preset.status"; then
        tail -n 40 "$log" | show_lines
        finish "$preset" 0 1 $((SECONDS - begun[$preset])) "the build failed"
        return 1
    fi
}

# run_tests PRESET JOBS: runs the preset's tests, JOBS at a time.
run_tests() {
    local preset=$1 log=$logs/$1.log
    say "== $preset: testing"
    ctest --preset "$preset" -j "$2" 2>&1 |
        python3 scripts/progress.py "$preset" "$log" --append --status "$logs/$preset.status"
    local counts passed failed
    counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -n 1)
    if [ -z "$counts" ]; then
        tail -n 40 "$log" | show_lines
        finish "$preset" 0 1 $((SECONDS - begun[$preset])) "CTest reported no result"
        return
    fi
    failed=${counts% *}
    passed=$((${counts#* } - failed))
    if [ "$failed" -ne 0 ]; then
        # Each failed test's output, as CTest printed it on failure, then the list.
        {
            awk '/^ *[0-9]+\/[0-9]+ Test +#/ { shown = /\*\*\*/ } shown' "$log" | head -n 200
            sed -n '/^The following tests FAILED:/,$p' "$log"
        } | show_lines
    fi
    finish "$preset" "$passed" "$failed" $((SECONDS - begun[$preset]))
}

# run_fuzzer: the built fuzzer for fuzz_seconds.
run_fuzzer() {
    local log=$logs/fuzz.log
    say "== fuzz: fuzzing the BMP reader for $fuzz_seconds s (output in $log)"
    if bash scripts/fuzz-bmp.sh "$fuzz_seconds" 2>&1 | python3 scripts/progress.py fuzz "$log" --append --status "$logs/fuzz.status"; then
        finish fuzz 1 0 $((SECONDS - begun[fuzz])) \
            "$(sed -n 's/^fuzz-bmp.sh: \([0-9?]* executions in .* crashing input(s)\).*/\1/p' "$log")"
    else
        tail -n 60 "$log" | show_lines
        finish fuzz 0 1 $((SECONDS - begun[fuzz]))
    fi
}

say "== format: the C++ sources against .clang-format, the Python against black (output in $logs/format.log)"
begun[format]=$SECONDS
if bash scripts/format.sh --check >"$logs/format.log" 2>&1; then
    finish format 1 0 $((SECONDS - begun[format]))
else
    cat "$logs/format.log"
    finish format 0 1 $((SECONDS - begun[format])) "scripts/format.sh formats them"
fi

show_status &
status_line=$!

{
    if wanted fuzz && build_preset fuzz; then run_fuzzer & fi
    for preset in host host-asan host-release; do
        if wanted "$preset" && build_preset "$preset"; then run_tests "$preset" "$jobs" & fi
    done
    wait
} &
host_lane=$!
{
    for preset in windows-x64 windows-x86; do
        if wanted "$preset" && build_preset "$preset"; then run_tests "$preset" "$wine_jobs" & fi
    done
    wait
} &
windows_lane=$!
wait "$host_lane" "$windows_lane"
kill "$status_line" 2>/dev/null
wait "$status_line" 2>/dev/null
[ -z "$terminal" ] || printf '\r\033[K'

echo "== summary"
total_passed=0
total_failed=0
for stage in format "${stages[@]}"; do
    if [ ! -f "$logs/$stage.result" ]; then
        printf '%-14s did not finish\n' "$stage:"
        total_failed=$((total_failed + 1))
        continue
    fi
    read -r passed failed line <"$logs/$stage.result"
    echo "$line"
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
done
if [ "$total_failed" -eq 0 ]; then
    echo "test.sh: every stage passed in $(duration $((SECONDS - started)))"
else
    echo "test.sh: FAILED, $total_failed failure(s), in $(duration $((SECONDS - started)))"
fi
echo "total: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
