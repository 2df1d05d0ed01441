#!/usr/bin/env bash
# Sets up the machine and makes the Windows download: builds lumwick.exe, quarn.dll and
# the texture alone, on every processor, and packs them with the read-me into
# build/windows-ARCH/lumwick-VERSION-windows-ARCH.zip. The 64-bit build by default, the 32-bit one
# with the argument x86. CMake's and CPack's output goes to build/logs/package-windows-ARCH.log;
# the terminal gets one progress line, then the ZIP's name (or, if it fails, the log's end).
# Usage: scripts/package.sh [x64|x86]
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/windows-arch.sh "$@"

say() { echo "package.sh: $*"; }

bash scripts/install-deps.sh
log=build/logs/package-$preset.log
mkdir -p build/logs
say "building and packing the $arch download (output in $log)"
if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$(nproc)" --target zip; } 2>&1 |
    python3 scripts/progress.py package "$log"; then
    tail -n 40 "$log"
    say "packing failed (output in $log)" >&2
    exit 1
fi
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "build/$preset/CPackConfig.cmake")
say "build/$preset/$name.zip"
