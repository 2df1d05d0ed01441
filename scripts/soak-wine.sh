#!/usr/bin/env bash
# Runs the demo under Wine for ten minutes (or SECONDS) on an 800x600x16 virtual display
# and prints the memory of the lumwick.exe process and of its Wine server after the
# first frame, every minute and at the end, with the growth in between. Not part of the
# test command: a long run for leaks and per-frame allocation that short runs miss.
# Usage: scripts/soak-wine.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$(nproc)" --target lumwick lumwick_texture

# In the build tree's one Wine prefix: run nothing else in it meanwhile, or the Wine
# server's memory counts that too.
python3 scripts/harness soak build/windows-x64/bin/lumwick.exe build/wine --seconds "$seconds"
