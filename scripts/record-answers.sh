#!/usr/bin/env bash
# Records Wine's answers to the Linux layer's contracts again, for when Wine changes: builds
# each contract's probe for Windows x64 and x86, runs both under Wine in every variant the
# contract records (the Direct3D 8 contract on an 800x600x16 and a 1024x768x24 Xvfb
# screen, each without a window manager and under openbox; the Win32 contract on an
# 800x600x16 screen without a window manager and under openbox), checks that the two agree and writes the x64 answers to the contract's
# answers/ (see its contract.py). Review the change with git diff, and the allowed
# differences with it, before committing. Takes about 5 min for d3d8 and 2.5 min for
# win32, the builds already done.
# Usage: record-answers.sh [d3d8] [win32]   (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."

contracts=("$@")
[ ${#contracts[@]} -gt 0 ] || contracts=(d3d8 win32)
for contract in "${contracts[@]}"; do
    [ -f "tests/linuxlayer/$contract/contract/contract.py" ] || {
        echo "record-answers.sh: no contract $contract (d3d8, win32)" >&2
        exit 2
    }
done

bash scripts/install-deps.sh
for contract in "${contracts[@]}"; do
    for preset in windows-x64 windows-x86; do
        cmake --preset "$preset" >/dev/null
        cmake --build --preset "$preset" -j "$(nproc)" --target "${contract}_probe"
    done
    PYTHONPATH=scripts python3 "tests/linuxlayer/$contract/contract/contract.py" record \
      "build/windows-x64/bin/${contract}_probe.exe" "build/windows-x86/bin/${contract}_probe.exe"
done
