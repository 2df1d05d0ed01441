#!/usr/bin/env bash
# Sets up a fresh machine, builds every preset from nothing and runs every test: the host
# suite natively and again under the sanitizers, the Windows build under Wine (its unit
# tests and the end-to-end runs of the demo), and a bounded fuzz run of the BMP reader.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
for preset in host host-asan windows-x64 windows-x86; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset"
done

echo "== fuzz =="
bash scripts/fuzz-bmp.sh 60
