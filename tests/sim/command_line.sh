#!/usr/bin/env bash
# doromoka answers --help and --version and refuses any other argument.
set -uo pipefail
game=$1
failures=0

help=$("$game" --help) || { echo "FAIL: --help status $?"; failures=$((failures + 1)); }
for word in "arrow keys" "Z" "charged punch"; do
    grep -q "$word" <<< "$help" || { echo "FAIL: --help does not mention $word"; failures=$((failures + 1)); }
done
version=$("$game" --version) || { echo "FAIL: --version status $?"; failures=$((failures + 1)); }
grep -Eq '^doromoka [0-9]+\.[0-9]+\.[0-9]+$' <<< "$version" || { echo "FAIL: --version said $version"; failures=$((failures + 1)); }

for args in "--fullscreen" "-h" "--help extra" "play"; do
    # shellcheck disable=SC2086
    err=$("$game" $args 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 2 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
        echo "FAIL: '$args' gave status $status, said: $err"
        failures=$((failures + 1))
    fi
done
exit $failures
