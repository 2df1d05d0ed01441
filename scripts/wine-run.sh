#!/usr/bin/env bash
# Runs a Windows program, 32- or 64-bit, under Wine in the build tree's Wine prefix,
# build/wine, which run.sh, the tests of both Windows builds and the benchmarks share:
# a WoW64 prefix (about 1.3 GB) that runs programs of both architectures. The first run
# makes it; a prefix made before wine32 was installed is made afresh.
#
# Wine runs one session per prefix, bound to the display it began on, so programs on
# different displays need prefixes of their own. A test that CTest gives the resource
# wine_prefix (CTEST_RESOURCE_GROUP_0_WINE_PREFIX=id:windows_x64_3,slots:1; see
# cmake/WinePrefixes.cmake) runs in build/wine-prefixes/windows_x64_3, a copy of build/wine made on
# first use that shares its files by hard links: the copy costs a few megabytes and a
# fraction of a second. The registry files are copied whole, since Wine's server writes
# a registry file that has more than one link in place.
# Usage: wine-run.sh [PROGRAM[.exe] [ARGS...]]   (WINEPREFIX may be set by the caller);
# without a program it only makes the prefix.
# Wine's errors reach standard error; only its fixme notes are hidden.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
base=$(dirname "$here")/build/wine
copies=$base-prefixes
slot=${CTEST_RESOURCE_GROUP_0_WINE_PREFIX:-}
if [ -z "${WINEPREFIX:-}" ] && [[ $slot =~ ^id:([^,]+), ]]; then
    WINEPREFIX=$copies/${BASH_REMATCH[1]}
fi
export WINEPREFIX=${WINEPREFIX:-$base}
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

# make_prefix PREFIX: a new prefix made by wineboot.
make_prefix() {
    if [ -f "$1/system.reg" ] && [ -x "$wine32" ] && [ ! -d "$1/drive_c/windows/syswow64" ]; then
        say "$1 was made by 64-bit Wine alone, which the installed wine32 cannot use; making it afresh"
        WINEPREFIX=$1 /usr/lib/wine/wineserver -k 2>/dev/null || true
        rm -rf "$1"
    fi
    [ ! -f "$1/system.reg" ] || return 0
    [ "$1" != "$base" ] || rm -rf "$copies" # copies of an earlier one
    say "making the Wine prefix $1 (once; about 15 s)"
    local started=$SECONDS
    WINEPREFIX=$1 WINEDEBUG=-all "$wine64" wineboot -i >/dev/null 2>&1 || true
    # The registry reaches the disk when the prefix's server ends.
    WINEPREFIX=$1 /usr/lib/wine/wineserver -w
    [ -f "$1/system.reg" ] || { say "wineboot made no prefix in $1"; exit 1; }
    say "made the Wine prefix in $((SECONDS - started)) s"
}

# copy_prefix COPY: the build tree's prefix again, its files shared by hard links but
# for the top folder's (the registry), which are copied.
copy_prefix() {
    [ ! -f "$1/system.reg" ] || return 0
    rm -rf "$1" "$1.new"
    mkdir -p "$1.new"
    cp -al "$base/drive_c" "$1.new/"
    cp -a "$base/dosdevices" "$1.new/"
    find "$base" -maxdepth 1 -type f -exec cp -p {} "$1.new/" \;
    mv "$1.new" "$1"
}

# update_for_wine: the build tree's prefix brought up to date with the installed Wine, and
# its copies dropped, when its record of Wine's wine.inf is not the installed one's (as
# after an upgrade of Wine): else the first program in each copy would update it, writing
# through the copy's links into the files of the prefix and of every other copy at once.
update_for_wine() {
    local inf=/usr/share/wine/wine.inf recorded
    recorded=$(tr -d '\r\n' <"$base/.update-timestamp" 2>/dev/null || true) # Wine ends it in CR LF
    [ -f "$inf" ] && [ "$recorded" != disable ] && [ "$recorded" != "$(stat -c %Y "$inf")" ] || return 0
    say "updating the Wine prefix $base for the installed Wine"
    WINEPREFIX=$base WINEDEBUG=-all "$wine64" wineboot -u >/dev/null 2>&1 || true
    WINEPREFIX=$base /usr/lib/wine/wineserver -w
    rm -rf "$copies"
}

# One process checks and makes the prefix, and its copies; the others wait for it instead
# of racing.
mkdir -p "$(dirname "$base")"
exec 9>"$base.lock"
flock 9
if [ "$(dirname "$WINEPREFIX")" = "$copies" ]; then
    make_prefix "$base"
    update_for_wine
    copy_prefix "$WINEPREFIX"
else
    make_prefix "$WINEPREFIX"
fi
flock -u 9
exec 9>&-

[ $# -gt 0 ] || exit 0
exec "$wine64" "$@"
