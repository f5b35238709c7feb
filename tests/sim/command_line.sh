#!/usr/bin/env bash
# doromoka answers --help, -h and --version, takes --no-settings, and refuses
# anything else with one line and status 2. The help names every key, button,
# option and the settings file.
set -uo pipefail
game=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for args in "--help" "-h"; do
    help=$("$game" $args) || fail "$args status $?"
    for word in "arrow keys" "Z" "charged punch" "--version" "--no-settings" "Esc" "Q " "M " \
        "- and +" "d-pad" "left stick" "south and west" "Start" "Back" "shoulder" \
        "SDL_GAMECONTROLLERCONFIG" "XDG_CONFIG_HOME/doromoka/settings.conf" \
        ".config/doromoka/settings.conf"; do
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
--no-settings=1|--no-settings
--no-settings extra|unexpected argument 'extra'
CASES
exit $failures
