#!/usr/bin/env bash
# Formats every C++ source that git tracks by .clang-format; with --check it changes
# nothing and names each file the formatter would change, failing when there is one.
# clang-format-16 is the first in Debian that inserts the braces the style asks for.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-16
command -v "$formatter" >/dev/null || bash scripts/install-deps.sh

if [ "${1:-}" != --check ]; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 16 "$formatter" -i
    exit 0
fi

unformatted=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -I{} \
    sh -c '"$0" "$1" | cmp -s - "$1" || echo "$1"' "$formatter" {} | sort)
if [ -n "$unformatted" ]; then
    echo "format.sh: not formatted by .clang-format (scripts/format.sh formats them):"
    echo "$unformatted"
    exit 1
fi
echo "format.sh: every C++ source is formatted"
