#!/usr/bin/env bash
# Sets up the machine and makes the Windows download: builds lumwick.exe, quarn.dll and
# the texture alone, on every processor, and packs them with the read-me into
# build/windows-ARCH/lumwick-VERSION-windows-ARCH.zip. The 64-bit build by default, the 32-bit one
# with the argument x86.
# Usage: scripts/package.sh [x64|x86]
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/windows-arch.sh "$@"

bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target zip
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "build/$preset/CPackConfig.cmake")
echo "package.sh: build/$preset/$name.zip"
