#!/usr/bin/env bash
# Measures under Wine one texture load through quarn.dll's LoadFromFile beside stb_image
# and a plain upload into one managed texture: the time and the growth of the process's
# peak working set, for 24- and 8-bit files from 64 x 64 to 4096 x 4096 pixels, and of two
# sizes that an adapter needing power-of-two textures resamples (see
# bench/wine_texture_load.py). Not part of the tests; it takes about 10 minutes.
# Usage: scripts/bench-wine-texture.sh [x86] [--rounds N] [--only TEXT]
set -euo pipefail
cd "$(dirname "$0")/.."

preset=windows-x64
if [ "${1:-}" = x86 ]; then
  preset=windows-x86
  shift
fi

bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target texture_load

exec python3 bench/wine_texture_load.py "build/$preset/bin/texture_load.exe" \
  build/wine "$@"
