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
cmake --build --preset windows-x64 -j "$(nproc)"

build=build/windows-x64
# A prefix of its own, so that a soak never shares a Wine server with another run.
python3 tests/e2e/soak_on_xvfb.py "$build/bin/lumwick.exe" "$build/soak-wineprefix" --seconds "$seconds"
