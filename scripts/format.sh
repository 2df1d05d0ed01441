#!/usr/bin/env bash
# Formats every source that git tracks: the C++ by .clang-format, the Python by black with
# the settings of pyproject.toml. With --check it changes nothing and names each file a
# formatter would change, failing when there is one. clang-format-16 is the first in Debian
# that inserts the braces the style asks for; black is Debian's, whatever its version.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-16
{ command -v "$formatter" && command -v black; } >/dev/null || bash scripts/install-deps.sh

if [ "${1:-}" != --check ]; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 16 "$formatter" -i
    git ls-files -z '*.py' | xargs -0 -r black --quiet
    exit 0
fi

unformatted=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -I{} \
    sh -c '"$0" "$1" | cmp -s - "$1" || echo "$1"' "$formatter" {} | sort)
failed=0
if [ -n "$unformatted" ]; then
    echo "format.sh: not formatted by .clang-format (scripts/format.sh formats them):"
    echo "$unformatted"
    failed=1
fi
# black --check names each file it would change ("would reformat FILE") and each it cannot
# read ("error: cannot format FILE: ..."); its status fails on either.
if ! python_report=$(git ls-files -z '*.py' | xargs -0 -r black --check 2>&1); then
    unformatted_python=$(echo "$python_report" | grep -E '^(would reformat|error:)' | sort)
    echo "format.sh: not formatted by black (scripts/format.sh formats them):"
    echo "${unformatted_python:-$python_report}"
    failed=1
fi
[ "$failed" -eq 0 ] || exit 1
echo "format.sh: every C++ and Python source is formatted"
