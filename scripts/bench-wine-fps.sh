#!/usr/bin/env bash
# Measures the demo's frame rate under Wine beside a loop that only clears and presents,
# and the time each takes to its first presented frame (see bench/wine_frame_rate.py).
# Not part of the tests: it runs for about a minute and its figures depend on the machine.
# Usage: scripts/bench-wine-fps.sh [--seconds N] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$(nproc)" --target lumwick lumwick_texture clear_present

bin=build/windows-x64/bin
exec python3 bench/wine_frame_rate.py "$bin/lumwick.exe" "$bin/clear_present.exe" build/wine "$@"
