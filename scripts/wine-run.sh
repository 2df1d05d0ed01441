#!/usr/bin/env bash
# Runs a Windows program, 32- or 64-bit, under Wine in the build tree's one Wine prefix,
# build/wine, which run.sh, the tests of both Windows builds and the benchmarks share:
# a WoW64 prefix (about 1.3 GB) that runs programs of both architectures. The first run
# makes it; a prefix made before wine32 was installed is made afresh.
# Usage: wine-run.sh [PROGRAM[.exe] [ARGS...]]   (WINEPREFIX may be set by the caller);
# without a program it only makes the prefix.
# Wine's errors reach standard error; only its fixme notes are hidden.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${WINEPREFIX:-$(dirname "$here")/build/wine}
export WINEDEBUG=${WINEDEBUG:-fixme-all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

say() { echo "wine-run.sh: $*" >&2; }

wine64=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
[ -x "$wine64" ] || { say "Wine is not installed; run scripts/install-deps.sh"; exit 127; }

# The PE header's machine field: 0x14c is a 32-bit x86 program.
is_32_bit() {
    [ -f "$1" ] || return 1
    local pe
    pe=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    [ "$(od -An -tx2 -j$((pe + 4)) -N2 "$1" | tr -d ' ')" = 014c ]
}
if is_32_bit "${1:-}" && [ ! -x "$wine32" ]; then
    say "$1 is a 32-bit program, and wine32 is not installed; run scripts/install-deps.sh"
    exit 127
fi

# One process checks and makes the prefix; the others wait for it instead of racing.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ -f "$WINEPREFIX/system.reg" ] && [ -x "$wine32" ] && [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
    say "$WINEPREFIX was made by 64-bit Wine alone, which the installed wine32 cannot use; making it afresh"
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "making the Wine prefix $WINEPREFIX (once; about 15 s)"
    started=$SECONDS
    WINEDEBUG=-all "$wine64" wineboot -i >/dev/null 2>&1 || true
    # The registry reaches the disk when the prefix's server ends.
    /usr/lib/wine/wineserver -w
    [ -f "$WINEPREFIX/system.reg" ] || { say "wineboot made no prefix in $WINEPREFIX"; exit 1; }
    say "made the Wine prefix in $((SECONDS - started)) s"
fi
flock -u 9
exec 9>&-

[ $# -gt 0 ] || exit 0
exec "$wine64" "$@"
