# Sourced by the scripts that take a Windows architecture as their argument, x64 (the
# default) or x86: sets arch and preset (windows-x64 or windows-x86), or ends the script
# with its usage line (and the script's own options after it, usage_options, if it set them).
arch=${1:-x64}
case "$arch" in
x64 | x86) ;;
*) echo "usage: scripts/$(basename "$0") [x64|x86]${usage_options:+ $usage_options}" >&2; exit 2 ;;
esac
preset=windows-$arch
