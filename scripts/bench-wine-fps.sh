#!/usr/bin/env bash
# Measures the demo's frame rate under Wine beside direct_square.exe, the same textured
# square drawn with the same device calls straight from one loop, and the time each
# takes to its first presented frame (see bench/wine_frame_rate.py). The figures are
# informational, with no target: on llvmpipe both programs draw at the same rate, within
# the several per cent that a shared machine's load moves one run. Not part of the
# tests; it takes about 1.5 minutes (88 s measured, the build already done).
# Usage: scripts/bench-wine-fps.sh [--seconds N] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$(nproc)" --target lumwick lumwick_texture direct_square

bin=build/windows-x64/bin
exec python3 bench/wine_frame_rate.py "$bin/lumwick.exe" "$bin/direct_square.exe" \
  build/wine "$@"
