#!/usr/bin/env bash
# The X server dies under the running game, at the title or in a round: each
# time the game ends within a second or so with a non-zero status and exactly
# one line on standard error, and never hangs. Each try runs on a virtual
# display of its own, killed alternately with SIGTERM and SIGKILL. The time
# from the kill to the end is printed (with a note past 5 s); only a game
# still running a minute after fails (a hang, not a busy machine).
#
#   display_lost.sh GAME WITH_XVFB title|round TRIES
set -uo pipefail
if [ "${1:-}" = --once ]; then
    once=yes
    shift
fi
game=$1
with_xvfb=$2
place=$3
tries=$4
signal=${5:-TERM}
here=$(cd "$(dirname "$0")" && pwd)
expected="doromoka: lost the connection to the display"

if [ -z "${once:-}" ]; then
    failures=0
    for ((try = 1; try <= tries; try++)); do
        signal=TERM
        [ $((try % 2)) -eq 0 ] && signal=KILL
        bash "$with_xvfb" bash "$0" --once "$game" "$with_xvfb" "$place" 1 "$signal" ||
            failures=$((failures + 1))
    done
    [ "$failures" -eq 0 ] || { echo "FAIL: $failures of $tries tries"; exit 1; }
    echo "ok: $tries tries at the $place"
    exit 0
fi

# One try, run by scripts/with-xvfb.sh, which names its server in XVFB_PID.
source "$here/../e2e/pixels.sh"
work=$(mktemp -d)
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL ($place, SIG$signal): $*"
    [ -s "$work/said" ] && { echo "the game said:"; cat "$work/said"; }
    exit 1
}
# Whether the process runs (a zombie that has ended but is not yet reaped
# does not count).
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
press() {
    xdotool keydown --window "$window" "$@"
    sleep 0.1
    xdotool keyup --window "$window" "$@"
}

HOME="$work" SDL_AUDIODRIVER=dummy "$game" 2>"$work/said" &
game_pid=$!
window=
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --classname doromoka 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    running "$game_pid" || fail "the game ended before its window showed"
    sleep 0.1
done
[ -n "$window" ] || fail "no window within a minute"

# await WHAT CHECK: takes screenshots until CHECK passes on one, for up to
# 45 s (start-up under the sanitizers is slow, slower on a busy machine, and
# keys pressed while the game still loads are not seen).
await() {
    local what=$1 check=$2
    for _ in $(seq 90); do
        import -window "$window" "$work/shot.png" 2>/dev/null && "$check" "$work/shot.png" &&
            return 0
        sleep 0.5
    done
    fail "no $what in sight"
}
title_shows() { [ "$(count_lit "$1")" -gt 2000 ]; }
opening_shows() { [ "$(count_near "$1" "rgb(125,125,255)" 12%)" -gt 300 ]; }
field_shows() { [ "$(count_lit "$1")" -gt 200000 ]; }

await title title_shows
if [ "$place" = round ]; then
    press z
    await opening opening_shows
    press z
    await round field_shows
    # The hero walks while the display goes.
    xdotool keydown --window "$window" Right Down
fi
sleep 0.3

# It ends at once; a busy machine may take seconds (noted), a minute is a
# game that does not end.
start=$(date +%s%N)
kill "-$signal" "$XVFB_PID"
while running "$game_pid" && [ $(($(date +%s%N) - start)) -lt 60000000000 ]; do
    sleep 0.01
done
end=$(date +%s%N)
running "$game_pid" && fail "the game still runs a minute after the display went away"
[ $((end - start)) -le 5000000000 ] ||
    echo "note: the game took $(((end - start) / 1000000)) ms to end; load average $(cut -d' ' -f1-3 /proc/loadavg)"
wait "$game_pid"
status=$?
game_pid=
took=$(((end - start) / 1000000))
[ "$status" -ne 0 ] || fail "the game ended with status 0"
lines=$(wc -l <"$work/said")
[ "$lines" -eq 1 ] || fail "$lines lines on standard error, not one"
[ "$(cat "$work/said")" = "$expected" ] || fail "the line is not '$expected'"
echo "ok ($place, SIG$signal): status $status after $took ms"
