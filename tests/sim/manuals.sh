#!/usr/bin/env bash
# The manual pages render without a warning, and they and the README name
# every option that each program's --help names.
#
#   manuals.sh SOURCE_DIR GAME SIM [BOARD]
set -uo pipefail
source_dir=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

check() {
    local program=$1 page=$2
    local warnings options option
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" >/dev/null 2>&1 || fail "$page does not render"
    # The options are the words that begin the lines of the option list.
    options=$("$program" --help | grep -oE -- '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' |
              grep -oE -- '--[a-z-]+' | sort -u)
    [ -n "$options" ] || fail "$(basename "$program") --help names no option"
    for option in $options; do
        # groff source writes a minus as \-.
        grep -qF -- "${option//-/\\-}" "$page" || fail "$page does not name $option"
        grep -qF -- "$option" "$source_dir/README.md" || fail "README.md does not name $option"
    done
}
check "$2" "$source_dir/data/man/doromoka.6"
check "$3" "$source_dir/data/man/doromoka-sim.1"
if [ -n "${4:-}" ]; then
    check "$4" "$source_dir/data/man/doromoka-board.6"
fi
exit $failures
