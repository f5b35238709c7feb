#!/usr/bin/env bash
# doromoka answers --help, -h and --version, takes --scale N, --fullscreen and
# --pixel-perfect, and refuses anything else (a scale that is not a whole
# number from 1 to 16 too) with one line and status 2.
set -uo pipefail
game=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for args in "--help" "-h"; do
    help=$("$game" $args) || fail "$args status $?"
    for word in "arrow keys" "Z" "charged punch" "--version" "--scale N" "--fullscreen" \
        "--pixel-perfect" "F11, Alt+Enter" "F10"; do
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
--scale 0|--scale takes a whole number from 1 to 16, not '0'
--scale x|not 'x'
--scale 17|not '17'
--scale -1|not '-1'
--scale=2.5|not '2.5'
--scale= 2|not ''
--scale 2x|not '2x'
--scale +2|not '+2'
--scale 99999999999999999999|not '99999999999999999999'
--scale|option '--scale' needs a value
--fullscreen=1|--fullscreen
--pixel-perfect extra|unexpected argument 'extra'
CASES
exit $failures
