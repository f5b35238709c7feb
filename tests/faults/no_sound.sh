#!/usr/bin/env bash
# With no sound device the game says so in one line and plays on, silent:
# the window shows the title and takes Z into the opening, and closing it
# ends the game with status 0.
#
#   no_sound.sh GAME CLOSE_WINDOW [HOW]   (run under scripts/with-xvfb.sh)
#
# HOW    driver  SDL is asked for a sound driver that does not exist (the default)
#        alsa    SDL's ALSA driver, with an ALSA set-up that has no device at
#                all; ALSA's own complaints must not reach standard error
set -uo pipefail
game=$1
close_window=$2
how=${3:-driver}
work=$(mktemp -d)
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "the game said:"
    cat "$work/said"
    exit 1
}

case $how in
    driver) sound=(SDL_AUDIODRIVER=no-such-sound-driver) ;;
    alsa)
        : >"$work/no-devices.conf"
        sound=(SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/no-devices.conf")
        ;;
    *) echo "unknown way $how"; exit 2 ;;
esac
env HOME="$work" "${sound[@]}" "$game" 2>"$work/said" &
game_pid=$!
window=
for _ in $(seq 600); do  # a minute: start-up under the sanitizers, on a busy machine
    # xdotool's search cannot match a UTF-8 caption: find the window by its
    # class, then read the caption.
    window=$(xdotool search --onlyvisible --classname doromoka 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window within a minute"
sleep 0.5
xdotool keydown --window "$window" z
sleep 0.1
xdotool keyup --window "$window" z
sleep 0.5
"$close_window" "$window" || fail "could not ask the window to close"
timeout 10 tail --pid="$game_pid" -f /dev/null
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
lines=$(wc -l <"$work/said")
[ "$lines" -eq 1 ] || fail "$lines lines on standard error, not one"
grep -qi "sound" "$work/said" || fail "the line does not speak of sound"
echo "ok: $(cat "$work/said")"
