#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a prefix of the build tree's own, so
# that runs are isolated from the user's prefix and repeatable.
# Usage: wine-run.sh PROGRAM.exe [ARGS...]   (WINEPREFIX may be set by the caller)
set -euo pipefail

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "wine-run.sh: wine64 not found; run scripts/install-deps.sh" >&2; exit 127; }

if [ -z "${WINEPREFIX:-}" ]; then
  # The program sits in the build tree; the prefix goes beside it, at the build's top.
  dir=$(cd "$(dirname "$1")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" != / ] || dir=$(cd "$(dirname "$1")" && pwd)
  export WINEPREFIX="$dir/wineprefix"
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # One process creates the prefix; the others wait for it instead of racing.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1 || true
  flock -u 9
fi

exec "$wine" "$@"
