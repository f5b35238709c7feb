#!/usr/bin/env bash
# Runs one phase of `make test` (the installs, a build, the tests) and notes
# how long it took, in wall-clock and processor seconds (its own and its
# children's), as a line of PHASES_FILE and on standard error:
#   phase NAME: 93 s, 170 s of processor time
# Exits with the command's status; a failed phase is noted too, as failed.
#
#   scripts/phase.sh NAME COMMAND [ARG]...
#   scripts/phase.sh --reset       empties PHASES_FILE (a new run begins)
#
# PHASES_FILE defaults to build/phases.txt under the source tree; each line
# reads NAME WALL_SECONDS CPU_SECONDS STATUS.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
phases=${PHASES_FILE:-$source_dir/build/phases.txt}
mkdir -p "$(dirname "$phases")"
if [ "${1:-}" = --reset ]; then
    : >"$phases"
    exit 0
fi
if [ $# -lt 2 ]; then
    echo "usage: phase.sh NAME COMMAND [ARG]... | phase.sh --reset" >&2
    exit 2
fi
name=$1
shift

start=$(date +%s.%N)
"$@"
status=$?
end=$(date +%s.%N)
# The second line of `times` is the processor time of the children waited
# for: user and system, as 1m2.345s. (Run in this shell, not in a pipe's.)
times_file=$(mktemp)
times >"$times_file"
read -r user system < <(sed -n 2p "$times_file")
rm -f "$times_file"
seconds() { awk -v t="$1" 'BEGIN { split(t, p, "m"); sub("s", "", p[2]); print p[1] * 60 + p[2] }'; }
wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }')
cpu=$(awk -v u="$(seconds "$user")" -v s="$(seconds "$system")" 'BEGIN { printf "%.0f", u + s }')
result=ok
[ "$status" -eq 0 ] || result=failed
echo "$name $wall $cpu $result" >>"$phases"
said="phase $name: $wall s, $cpu s of processor time"
[ "$status" -eq 0 ] || said="$said, failed with status $status"
echo "$said" >&2
exit "$status"
