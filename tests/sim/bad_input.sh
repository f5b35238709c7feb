#!/usr/bin/env bash
# Malformed options, key scripts that do not parse and files that cannot be
# written end the run before any pass, with status 2 and one line saying why.
set -uo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '3 Z\n2 JUMP\n' > "$work/bad-keys"
mkdir "$work/folder"

failures=0
expect_2() {
    local what=$1
    shift
    local err
    err=$(SDL_AUDIODRIVER=dummy "$sim" "$@" 2>&1 >/dev/null)
    local status=$?
    local lines
    lines=$(printf '%s\n' "$err" | wc -l)
    if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || [ -z "$err" ]; then
        echo "FAIL $what: status $status, said: $err"
        failures=$((failures + 1))
    fi
}

expect_2 "no --frames" --seed 3
expect_2 "frames not a number" --frames many
expect_2 "unknown option" --frames 3 --fast
expect_2 "seed too large" --frames 3 --seed 4294967296
expect_2 "bad key" --frames 3 --keys "$work/bad-keys"
expect_2 "missing key script" --frames 3 --keys "$work/none"
expect_2 "trace in a missing folder" --frames 3 --trace "$work/missing/trace"
expect_2 "trace onto a folder" --frames 3 --trace "$work/folder"
expect_2 "shot in a missing folder" --frames 3 --shot "1:$work/missing/shot.png"
expect_2 "shot onto a folder" --frames 3 --shot "1:$work/folder"
expect_2 "shot past the end" --frames 3 --shot "4:$work/shot.png"

[ -z "$(ls -A "$work/folder")" ] || { echo "FAIL: files written before the run"; failures=$((failures + 1)); }
[ ! -e "$work/shot.png" ] || { echo "FAIL: a shot was written"; failures=$((failures + 1)); }
exit $failures
