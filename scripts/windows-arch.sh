# Sourced by the scripts that take a Windows architecture as their argument, x64 (the
# default) or x86: sets arch and preset (windows-x64 or windows-x86), or ends the script
# with its usage line.
arch=${1:-x64}
case "$arch" in
x64 | x86) ;;
*) echo "usage: scripts/$(basename "$0") [x64|x86]" >&2; exit 2 ;;
esac
preset=windows-$arch
