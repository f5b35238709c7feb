#!/usr/bin/env bash
# doromoka answers --help, -h and --version and refuses anything else with
# one line and status 2.
set -uo pipefail
game=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for args in "--help" "-h"; do
    help=$("$game" $args) || fail "$args status $?"
    for word in "arrow keys" "Z" "charged punch" "--version"; do
        grep -q -e "$word" <<< "$help" || fail "$args does not mention $word"
    done
done
version=$("$game" --version) || fail "--version status $?"
grep -Eq '^doromoka [0-9]+\.[0-9]+\.[0-9]+$' <<< "$version" || fail "--version said $version"

# Each case: the arguments, and a word the one line of refusal must hold.
while IFS='|' read -r args word; do
    # shellcheck disable=SC2086
    err=$("$game" $args 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 2 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
        fail "'$args' gave status $status, said: $err"
    elif ! grep -q -e "$word" <<< "$err"; then
        fail "'$args' said '$err', without '$word'"
    fi
done <<'CASES'
--bogus|unknown option '--bogus'
-x|unknown option '-x'
--help extra|unexpected argument 'extra'
play|unexpected argument 'play'
--version=3|--version
--force|--force goes with --record
--record|needs a value
CASES
exit $failures
