#!/usr/bin/env bash
# The player's comforts in the real window, driven by real key events:
# Esc dims the picture and holds it (two screenshots a second apart are the
# same), Esc again and the round's clock moves on; losing the focus pauses
# too, and getting it back does not resume; M writes the settings file
# (nothing is written before); Q in the pause screen ends the game with
# status 0. A corrupt settings file is named in one line and left alone, and
# --no-settings neither reads nor writes it.
#
#   pause.sh GAME CLOSE_WINDOW SHOT_FOLDER   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
close_window=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"
# The mean brightness of a picture, 0..1000.
brightness() {
    convert "$1" -colorspace Gray -format '%[fx:round(1000*mean)]\n' info:
}
# start CONFIG_FOLDER [OPTION]...: starts the game with its settings under
# CONFIG_FOLDER and waits for its window.
start() {
    local config=$1
    shift
    XDG_CONFIG_HOME="$config" start_game "$@"
}
field_shows() {
    local lit
    lit=$(count_lit "$1")
    [ "$lit" -gt 200000 ] || { echo "the field lights only $lit of 307200 pixels"; return 1; }
}
clock=90x25+550+0
# held_still NAME: two screenshots a second apart are the same, and dimmer
# than the picture of play.
held_still() {
    local first second
    first=$(shot "$1-a")
    sleep 1
    second=$(shot "$1-b")
    [ "$(count_changed "$first" "$second")" -eq 0 ] || fail "$1: the picture moves"
    [ "$(brightness "$second")" -lt $((playing_brightness * 6 / 10)) ] ||
        fail "$1: the picture is not dimmed ($(brightness "$second") against $playing_brightness)"
}
# clock_moves NAME: the clock in the top-right corner changes: in a second
# and a half at the game's speed, on a busy machine later (screenshots are
# taken until it does, for half a minute).
clock_moves() {
    local first second start
    first=$(shot "$1-a")
    convert "$first" -crop "$clock" +repage "$shots/$1-a-clock.png"
    start=$(date +%s)
    while :; do
        sleep 1.5
        second=$(shot "$1-b")
        convert "$second" -crop "$clock" +repage "$shots/$1-b-clock.png"
        [ "$(count_changed "$shots/$1-a-clock.png" "$shots/$1-b-clock.png")" -gt 0 ] && return 0
        [ $(($(date +%s) - start)) -lt 30 ] || fail "$1: the clock stands still"
    done
}

# --- Pause, resume, focus, mute, quit ---
config="$work/config"
start "$config"
await title title_shows
press z
await opening opening_shows
press z
await field field_shows
sleep 0.5
playing_brightness=$(brightness "$(shot playing)")
clock_moves playing

press Escape
sleep 0.3
held_still paused
[ ! -e "$config" ] || fail "the settings folder was made without a change"

press Escape
sleep 0.3
clock_moves resumed

# Another window takes the focus: the game pauses, and stays paused when
# its window gets the focus back.
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
sleep 0.6
held_still unfocused
xdotool windowfocus "$window" 2>/dev/null
sleep 0.4
held_still refocused
press Escape
sleep 0.3
clock_moves resumed-again

press m
sleep 0.3
[ "$(ls -A "$config/doromoka" 2>/dev/null)" = settings.conf ] ||
    fail "M left $(ls -A "$config/doromoka" 2>&1) in the settings folder"
grep -qx 'muted=1' "$config/doromoka/settings.conf" || fail "M did not write muted=1"

press Escape
sleep 0.3
xdotool keydown --window "$window" q
ends_with_status_0 1 "Q in the pause screen"
xdotool keyup q  # on the display itself, its window gone (see press)
[ ! -s "$work/said" ] || fail "the game wrote to standard error"
[ -z "$(ls -A "$work/home")" ] || fail "the game wrote into \$HOME"

# --- A corrupt settings file: one line, the defaults, the file left as it was ---
mkdir -p "$work/corrupt/doromoka"
printf 'volume=loud\n' >"$work/corrupt/doromoka/settings.conf"
touch -d '2000-01-01' "$work/corrupt/doromoka/settings.conf" "$work/corrupt/doromoka" "$work/corrupt"
start "$work/corrupt"
await corrupt-title title_shows
"$close_window" "$window" || fail "could not ask the window to close"
ends_with_status_0 1 "the window was closed"
[ "$(wc -l <"$work/said")" -eq 1 ] &&
    grep -q "doromoka: ignoring the settings file $work/corrupt/doromoka/settings.conf: line 1: bad value for volume" "$work/said" ||
    fail "a corrupt settings file was not named in one line"
[ -z "$(find "$work/corrupt" -newermt '2000-01-02')" ] || fail "the corrupt file was touched"

# --- --no-settings: the same file is not read, and M writes nothing ---
start "$work/corrupt" --no-settings
await no-settings-title title_shows
press m
sleep 0.3
"$close_window" "$window" || fail "could not ask the window to close"
ends_with_status_0 1 "the window was closed"
[ ! -s "$work/said" ] || fail "with --no-settings the game still read the settings file"
[ -z "$(find "$work/corrupt" -newermt '2000-01-02')" ] ||
    fail "with --no-settings the settings folder changed"
[ "$(ls -A "$work/corrupt/doromoka")" = settings.conf ] || fail "with --no-settings a file was left"

echo "ok: pause holds and dims, resume moves on, focus loss pauses, M saves, Q quits, corrupt and --no-settings"
