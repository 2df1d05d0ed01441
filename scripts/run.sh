#!/usr/bin/env bash
# Sets up the machine, builds the Windows program and runs it under Wine: the 64-bit build
# by default, the 32-bit one with the argument x86. With a display (DISPLAY set) the demo
# runs full screen on it until Escape; without one it runs for a few seconds on a virtual
# display (Xvfb), and a screenshot is kept. Either way the program's exit code is printed
# as Windows gives it, with what it means (scripts/harness/ending.py); the script succeeds
# for the ordinary endings (Escape, a failed frame, a close by the window manager) and
# fails for a failed start or a crash. Once the first frame shows, it says whether the demo
# draws full screen or in a window, and what that means for Alt+Tab. With --texture FILE
# the demo runs in a folder of its own, build/runs/windows-ARCH, with a copy of FILE as its
# "texture.bmp" (the program takes no command line: it reads that name in the folder it
# starts in), and the build's folder stays as it is. The build's output goes to build/logs/.
# Usage: scripts/run.sh [x64|x86] [--texture FILE]
set -euo pipefail

say() { echo "run.sh: $*"; }
usage_options="[--texture FILE]"
usage() {
    echo "usage: scripts/run.sh [x64|x86] $usage_options" >&2
    exit 2
}

# The file is the user's: its name is only ever quoted, and resolved before the cd below
# makes a relative name mean another file.
texture=
architecture=()
while [ $# -gt 0 ]; do
    case "$1" in
    --texture) [ $# -ge 2 ] || usage; texture=$2; shift 2 ;;
    --texture=*) texture=${1#--texture=}; shift ;;
    -*) usage ;;
    *) architecture+=("$1"); shift ;;
    esac
done
[ ${#architecture[@]} -le 1 ] || usage
if [ -n "$texture" ]; then
    if [ ! -f "$texture" ] || [ ! -r "$texture" ]; then
        say "--texture: no readable file $texture" >&2
        exit 2
    fi
    texture=$(realpath -- "$texture")
fi

cd "$(dirname "$0")/.."
source scripts/windows-arch.sh "${architecture[@]}"
build=build/$preset
export WINEPREFIX=${WINEPREFIX:-$(pwd)/build/wine} # wine-run.sh's, named here for wineserver

version=$(sed -n 's/^project(Lumwick VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
bits=64
[ "$arch" = x64 ] || bits=32
say "Lumwick $version with its engine Quarn $version, the $bits-bit build${texture:+, with the texture $texture}"

bash scripts/install-deps.sh

if [ -n "${DISPLAY:-}" ] && ! timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; then
    say "cannot open the X display DISPLAY=$DISPLAY. Start an X server there, or set DISPLAY" >&2
    say "to one that runs (echo \$DISPLAY in a terminal of your desktop shows its name), or" >&2
    say "leave it empty to run on a virtual screen and keep a screenshot: DISPLAY= scripts/run.sh${*:+ $*}" >&2
    exit 1
fi

# CMake's own output goes to a log; the terminal gets one progress line, then a summary.
log=build/logs/run-$preset.log
mkdir -p build/logs
say "building lumwick.exe and quarn.dll ($preset, in $build; output in $log)"
began=$SECONDS
if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$(nproc)" --target lumwick lumwick_texture; } 2>&1 |
    python3 scripts/progress.py build "$log"; then
    tail -n 40 "$log"
    say "the build failed (output in $log)" >&2
    exit 1
fi
if grep -q '^\[ *[0-9]*%\] \(Building\|Linking\)' "$log"; then
    say "built in $((SECONDS - began)) s"
else
    say "up to date: nothing to rebuild"
fi

exe=$build/bin/lumwick.exe # beside quarn.dll and texture.bmp
[ -f "$exe" ] || { say "the build made no $exe" >&2; exit 1; }
# "texture.bmp" is read from the working directory: the build put it beside the exe.
folder=$build/bin
if [ -n "$texture" ]; then
    folder=build/runs/$preset
    rm -rf -- "$folder"
    mkdir -p -- "$folder"
    cp -- "$texture" "$folder/texture.bmp"
    say "running in $folder, with a copy of that file as its texture.bmp (a file that the"
    say "engine refuses shows a white square, and $folder/quarn.log says why)"
fi
bash scripts/wine-run.sh # makes the Wine prefix, the first time, and says so
[ "$arch" = x86 ] || say "(the 32-bit build: scripts/run.sh x86)"

if [ -n "${DISPLAY:-}" ]; then
    # The prefix's Wine server lingers a few seconds after its last program, bound to that
    # program's display; a program that joined it could not open its window on this one.
    if ! timeout 1 /usr/lib/wine/wineserver -w; then
        say "waiting up to 30 s for the Wine session of an earlier program in $WINEPREFIX to end"
        if ! timeout 30 /usr/lib/wine/wineserver -w; then
            say "another program still runs in the Wine prefix $WINEPREFIX; starting anyway"
        fi
    fi
    # Wine's services start with the first program of a session and outlive it until the
    # server ends, seconds later, holding that program's standard error: through a pipe
    # (scripts/run.sh 2>&1 | tee run.log) the reader would wait for them after the demo
    # has ended. Started here, with no output of this script, they hold none of it.
    say "starting Wine's session on $DISPLAY"
    bash scripts/wine-run.sh wineboot </dev/null >/dev/null 2>&1 || true
    say "starting the demo on $DISPLAY; Escape quits"
    python3 scripts/harness run "$exe" "$WINEPREFIX" --folder "$folder"
else
    say "no DISPLAY: running the demo on an 800x600x16 virtual screen for a screenshot"
    python3 scripts/harness run "$exe" "$WINEPREFIX" "$build/screenshot.png" --folder "$folder"
fi
