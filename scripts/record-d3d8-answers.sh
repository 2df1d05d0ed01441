#!/usr/bin/env bash
# Records Wine's answers to the Direct3D 8 probe again, for when Wine changes: builds the
# probe for Windows x64 and x86, runs both under Wine on an 800x600x16 and a 1024x768x24
# Xvfb screen, checks that the two agree and writes the x64 answers to
# tests/linuxlayer/d3d8/contract/answers/ (see contract.py there). Review the change with
# git diff, and the allowed differences with it, before committing. Takes about 30 s, the
# builds already done.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
for preset in windows-x64 windows-x86; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" --target d3d8_probe
done

PYTHONPATH=scripts exec python3 tests/linuxlayer/d3d8/contract/contract.py record \
  build/windows-x64/bin/d3d8_probe.exe build/windows-x86/bin/d3d8_probe.exe
