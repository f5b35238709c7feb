#!/usr/bin/env bash
# doromoka-sim --lang: Japanese by default whatever the environment says,
# English pictures with --lang en (a locale name does as well), the same
# trace in every language, and a language without a translation refused
# in one line before any pass.
#
#   language.sh SIM
set -uo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# The opening, its story well up the screen.
printf '2\n1 Z\n700\n' > "$work/opening.keys"
pass=703
shoot() {  # shoot NAME [OPTION]...: a picture and a trace of the opening
    local name=$1
    shift
    "$sim" --keys "$work/opening.keys" --trace "$work/$name.trace" --shot "$pass:$work/$name.png" \
        "$@" 2> "$work/$name.said" || fail "$name: status $?: $(cat "$work/$name.said")"
    [ ! -s "$work/$name.said" ] || fail "$name said: $(cat "$work/$name.said")"
}

"$sim" --help | grep -q -- '--lang LANG' ||
    fail "--help does not name --lang LANG"

# (bash itself may say that it has no such locale: that is not the runner.)
(
    export LANGUAGE=en LC_ALL=en_US.UTF-8 LC_MESSAGES=en_US.UTF-8 LANG=en_US.UTF-8
    shoot english_environment
) 2>/dev/null
shoot ja --lang ja
shoot en --lang en
LANGUAGE=ja shoot en_gb --lang en_GB.UTF-8

cmp -s "$work/english_environment.png" "$work/ja.png" ||
    fail "an English environment changed the runner's picture"
cmp -s "$work/en.png" "$work/ja.png" && fail "--lang en drew the same picture as Japanese"
cmp -s "$work/en.png" "$work/en_gb.png" || fail "--lang en_GB.UTF-8 did not draw as --lang en"
for name in english_environment en en_gb; do
    cmp -s "$work/$name.trace" "$work/ja.trace" || fail "$name: the trace differs from Japanese"
done

# Refused in one line, with status 2, before any pass: no trace, no picture.
for bad in xx klingon ../en 'en;rm' '' en/../../x; do
    rm -f "$work/bad.trace"
    "$sim" --frames 3 --lang "$bad" --trace "$work/bad.trace" 2> "$work/said"
    status=$?
    [ "$status" -eq 2 ] || fail "--lang '$bad': status $status"
    [ "$(wc -l < "$work/said")" -eq 1 ] || fail "--lang '$bad' said: $(cat "$work/said")"
    [ ! -s "$work/bad.trace" ] || fail "--lang '$bad' ran passes"
done
"$sim" --frames 3 --lang en --lang ja 2> "$work/said"
[ $? -eq 2 ] || fail "--lang given twice was taken"

[ "$failures" -eq 0 ] && echo "ok: the runner's languages"
exit "$failures"
