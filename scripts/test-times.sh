#!/usr/bin/env bash
# Where the time of `make test` went: each phase's wall-clock and processor
# seconds (scripts/phase.sh notes them in build/phases.txt), then the slowest
# tests of the last CTest run of a build tree, from CTest's own log
# (Testing/Temporary/LastTest.log, with each test's time), and the sum.
#
#   scripts/test-times.sh [BUILD_DIR [COUNT]]   (build/debug and 25 by default)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build/debug}
count=${2:-25}
phases=${PHASES_FILE:-$source_dir/build/phases.txt}
log=$build/Testing/Temporary/LastTest.log
[[ "$count" =~ ^[1-9][0-9]*$ ]] || { echo "test-times.sh: COUNT must be a number, not '$count'" >&2; exit 2; }

if [ -s "$phases" ]; then
    echo "Phases (wall-clock s, processor s):"
    awk '{ printf "  %-12s %6d %7d  %s\n", $1, $2, $3, $4; wall += $2; cpu += $3 }
         END { printf "  %-12s %6d %7d\n", "all", wall, cpu }' "$phases"
else
    echo "No phases noted ($phases): make test notes them."
fi

[ -s "$log" ] || { echo "test-times.sh: no CTest log in $build (run the tests first)" >&2; exit 1; }
# Each test's block in the log names it ("N/M Test: NAME") and ends with its
# time ("Test time =   1.23 sec"); blocks of tests run in parallel do not mix.
times=$(awk '/^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); sub(/ # GetParam\(\) = .*/, ""); name = $0 }
             /^Test time = / && name != "" { print $4, name; name = "" }' "$log")
[ -n "$times" ] || { echo "test-times.sh: $log lists no test times" >&2; exit 1; }
echo
echo "Slowest $count tests of $(wc -l <<<"$times") (wall-clock s, from $log):"
sort -rn <<<"$times" | head -n "$count" | awk '{ t = $1; $1 = ""; printf "  %8.1f %s\n", t, substr($0, 2) }'
awk '{ sum += $1 } END { printf "  %8.1f in all, one after the other\n", sum }' <<<"$times"
