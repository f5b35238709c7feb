#!/usr/bin/env bash
# Starts and closes the game many times on one virtual display while another
# X client polls that display, and counts the starts that failed (no window,
# or an early exit). Prints one line per failure and the count; exits 1 if
# any start failed. Not part of `make test`: it takes minutes.
#
#   scripts/stress-window-start.sh [GAME [STARTS]]
#       GAME    default build/release/doromoka
#       STARTS  default 200
# XVFB_RESET=1 lets the X server reset itself whenever its last client
# leaves, as a bare X server does: then the game's own retries are measured,
# not only the test display's set-up.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --inside ]; then
    game=$(realpath "${1:-build/release/doromoka}")
    starts=${2:-200}
    [ -x "$game" ] || { echo "stress-window-start.sh: no game at $game (make release)" >&2; exit 2; }
    [[ "$starts" =~ ^[1-9][0-9]*$ ]] || { echo "stress-window-start.sh: STARTS must be a count" >&2; exit 2; }
    exec "$here/with-xvfb.sh" "$0" --inside "$game" "$starts"
fi
game=$2
starts=$3
work=$(mktemp -d)
poller=
pid=
finish() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$poller" ] && kill "$poller" 2>/dev/null && wait "$poller" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/home"

# Another client that connects, asks and leaves, over and over.
( while :; do xdotool search --classname doromoka >/dev/null 2>&1; done ) &
poller=$!

failed=0
started_at=$(date +%s)
for ((n = 1; n <= starts; n++)); do
    HOME="$work/home" SDL_AUDIODRIVER=dummy "$game" --no-settings 2>"$work/said" &
    pid=$!
    window=
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        failed=$((failed + 1))
        echo "start $n failed: $(head -c 300 "$work/said")"
        kill -KILL "$pid" 2>/dev/null
    else
        kill -TERM "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
    pid=
done
echo "$failed of $starts starts failed ($(($(date +%s) - started_at)) s, X server reset: ${XVFB_RESET:-0})"
[ "$failed" -eq 0 ]
