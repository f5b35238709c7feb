#!/usr/bin/env bash
# An X server drops the connections made while it resets itself. The game
# tries the display again for a moment: when the display drops the game's
# first DROPS connections, its window still shows and closes with status 0;
# when it drops every one, the game ends with one line and a non-zero status.
#
#   display_resets.sh GAME CLOSE_WINDOW DROPS   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
close_window=$2
drops=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/pixels.sh"
source "$here/../e2e/game_window.sh"

python3 "$here/resetting_display.py" "$DISPLAY" "$drops" "$work/display" &
proxy_pid=$!
trap 'status=$?; kill "$proxy_pid" 2>/dev/null; wait "$proxy_pid" 2>/dev/null; cleanup "$status"' EXIT
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "the stand-in display did not start"
dropping_display=$(cat "$work/display")

HOME="$work/home" SDL_AUDIODRIVER=dummy DISPLAY="$dropping_display" "$game" 2>"$work/said" &
game_pid=$!

if [ "$drops" -lt 0 ]; then
    for _ in $(seq 600); do
        running "$game_pid" || break
        sleep 0.1
    done
    running "$game_pid" && fail "the game still runs 60 s after a display that drops everything"
    wait "$game_pid"
    status=$?
    game_pid=
    lines=$(wc -l <"$work/said")
    [ "$status" -ne 0 ] && [ "$lines" -eq 1 ] || fail "status $status and $lines lines"
    grep -q "no display" "$work/said" || fail "the line does not say there is no display"
    echo "ok: status $status: $(cat "$work/said")"
    exit 0
fi

# The window is looked for on the real display, where the game's shows.
await_window
"$close_window" "$window" || fail "could not ask the window to close"
ends_with_status_0 5 "its window was closed"
[ ! -s "$work/said" ] || fail "the game wrote to standard error"
echo "ok: the window showed although the display dropped the first $drops connections"
