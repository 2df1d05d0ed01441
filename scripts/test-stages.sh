# Sourced by scripts/test.sh: the stages its arguments ask for. With no preset named every
# preset runs, as CI runs the command; named presets run alone (the format check always
# runs first). --fuzz-seconds N fuzzes for N seconds instead of 60, and 0 leaves the fuzz
# stage out. Sets stages (the presets in the order of the summary) and fuzz_seconds, or
# ends the script with its usage line.
all_stages=(host host-asan host-release windows-x64 windows-x86 fuzz)
test_usage() {
    echo "usage: scripts/test.sh [PRESET...] [--fuzz-seconds N]   (PRESET: ${all_stages[*]})" >&2
    exit 2
}

fuzz_seconds=60
named=()
while [ $# -gt 0 ]; do
    case "$1" in
    --fuzz-seconds) [ $# -ge 2 ] || test_usage; fuzz_seconds=$2; shift 2 ;;
    --fuzz-seconds=*) fuzz_seconds=${1#--fuzz-seconds=}; shift ;;
    *)
        [[ " ${all_stages[*]} " == *" $1 "* ]] || test_usage
        named+=("$1")
        shift
        ;;
    esac
done
[[ "$fuzz_seconds" =~ ^[0-9]+$ ]] || test_usage

stages=()
for stage in "${all_stages[@]}"; do
    if [ ${#named[@]} -eq 0 ] || [[ " ${named[*]} " == *" $stage "* ]]; then
        [ "$stage" = fuzz ] && [ "$fuzz_seconds" -eq 0 ] || stages+=("$stage")
    fi
done
[ ${#stages[@]} -gt 0 ] || test_usage

# wanted STAGE: true when the arguments ask for that stage.
wanted() { [[ " ${stages[*]} " == *" $1 "* ]]; }
