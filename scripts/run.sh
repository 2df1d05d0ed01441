#!/usr/bin/env bash
# Sets up the machine, builds the Windows program and runs it under Wine. With a
# display (DISPLAY set) the demo runs full screen on it until Escape; without one it
# runs for a few seconds on a virtual display (Xvfb), and a screenshot is kept.
# Either way the exit code is printed; the script succeeds when it is 0.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$(nproc)"

build=build/windows-x64
exe=$build/bin/lumwick.exe # beside quarn.dll and texture.bmp
[ -f "$exe" ] || { echo "run.sh: the build made no $exe" >&2; exit 1; }

if [ -n "${DISPLAY:-}" ]; then
  # "texture.bmp" is read from the working directory; the build put it beside the exe.
  root=$(pwd)
  status=0
  (cd "$(dirname "$exe")" && bash "$root/scripts/wine-run.sh" ./lumwick.exe) || status=$?
  # Wine hands the Windows exit code on modulo 256: -3 arrives as 253.
  [ "$status" -lt 128 ] || status=$((status - 256))
  echo "exit code: $status"
  [ "$status" -eq 0 ]
else
  python3 tests/e2e/run_on_xvfb.py "$exe" "$build/wineprefix" "$build/screenshot.png"
fi
