#!/usr/bin/env bash
# Builds the Windows program if needed and records about two seconds of it under Wine on
# an 800x600x16 virtual display as the README's animated picture, docs/turning.png (see
# scripts/harness/record.py): fifteen screenshots a second at full size. Takes about
# 20 s, the build already done; the demo waits for the turn that the clip starts from.
# Usage: scripts/record-animation.sh [OUTPUT.png] [--seconds N] [--fps N]
set -euo pipefail
cd "$(dirname "$0")/.."

output=docs/turning.png
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then output=$1; shift; fi

bash scripts/install-deps.sh
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$(nproc)" --target lumwick lumwick_texture

python3 scripts/harness record build/windows-x64/bin/lumwick.exe build/wine "$output" "$@"
