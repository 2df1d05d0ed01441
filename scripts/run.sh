#!/usr/bin/env bash
# Sets up and builds the Windows program. The demo itself arrives with the engine library.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
echo "Built the math and shader data; the demo arrives with the engine library (quarn.dll)."
