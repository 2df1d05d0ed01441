#!/usr/bin/env bash
# Measures under Wine one texture load through quarn.dll's LoadFromFile beside stb_image
# and a plain upload into one managed texture: the time and the growth of the process's
# peak working set, for 24- and 8-bit files from 64 x 64 to 4096 x 4096 pixels, and of two
# sizes that an adapter needing power-of-two textures resamples (see
# bench/wine_texture_load.py). With `steps`, the small loads taken step by step instead,
# each step's median beside the peer's (bench/wine_texture_steps.py). Not part of the
# tests; the loads take about 10 minutes, the steps about 5.
# Usage: scripts/bench-wine-texture.sh [x86] [steps] [--rounds N] [--only TEXT]...
set -euo pipefail
cd "$(dirname "$0")/.."

preset=windows-x64
if [ "${1:-}" = x86 ]; then
  preset=windows-x86
  shift
fi
program=texture_load
driver=bench/wine_texture_load.py
if [ "${1:-}" = steps ]; then
  program=texture_load_steps
  driver=bench/wine_texture_steps.py
  shift
fi

bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target "$program"

exec python3 "$driver" "build/$preset/bin/$program.exe" build/wine "$@"
