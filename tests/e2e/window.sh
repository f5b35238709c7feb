#!/usr/bin/env bash
# The real game in a real window on a virtual display, driven by real key
# events: the window has its caption and icon, the title shows, Z leads to
# the opening's light-blue crawl, Z to
# the field with the white clock in the top-right corner, the arrow keys move
# the view, and closing the window ends the program with status 0 within a
# second. The game says nothing on standard error and writes nothing into
# $HOME.
#
#   window.sh GAME CLOSE_WINDOW SHOT_FOLDER   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
close_window=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"

# In Japanese, whatever language the machine speaks: the caption is checked.
start_game --lang ja
caption=$(xdotool getwindowname "$window")
[ "$caption" = "ドロモカ" ] || fail "the window is captioned '$caption'"
# The window carries the game's own icon, the 64 x 64 hero (set as the
# window shows, and again once its renderer is made, which under the
# sanitizers may take seconds). grep reads all of xprop's output: with -q it
# could stop early, and xprop, dying of SIGPIPE, would fail the pipe.
has_icon() { xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep 'Icon (64 x 64)' >/dev/null; }
for _ in $(seq 100); do has_icon && break; sleep 0.1; done
has_icon || fail "the window has no icon of its own"

size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "640x480" ] || fail "the window is $size, not 640x480"

await title title_shows

# Z: the opening, light-blue text (125, 125, 255), smoothed at its edges.
press z
await opening opening_shows

# Z: the round, the field over most of the window and the white clock at the
# top right.
field_shows() {
    local lit white
    lit=$(count_lit "$1")
    [ "$lit" -gt 200000 ] || { echo "the field lights only $lit of 307200 pixels"; return 1; }
    white=$(count_near "$1" white 8% 90x25+550+0)
    [ "$white" -gt 20 ] || { echo "no white clock in the top-right corner"; return 1; }
}
press z
await field field_shows
field="$shots/field.png"

# Arrow keys: two seconds of Right and Down carry the hero down and right
# past the middle of the view, and the view follows him; two, because a
# passer-by in his way may knock him back (the window plays a random seed).
# A second without keys is the yardstick for what moves by itself
# (passers-by, the clock).
sleep 1
still=$(shot still)
changed_by_itself=$(count_changed "$field" "$still")
xdotool keydown --window "$window" Right Down
sleep 2
xdotool keyup --window "$window" Right Down
sleep 0.2
moved=$(shot moved)
changed_by_keys=$(count_changed "$still" "$moved")
echo "pixels changed: $changed_by_itself in a second by themselves, $changed_by_keys in two with Right+Down"
[ "$changed_by_keys" -gt 100000 ] && [ "$changed_by_keys" -gt $((2 * changed_by_itself)) ] ||
    fail "the arrow keys did not move the view"

# Closing the window ends the program, with status 0, within a second.
"$close_window" "$window" || fail "could not ask the window to close"
ends_with_status_0 1 "its window was closed"

[ ! -s "$work/said" ] || fail "the game wrote to standard error"
[ -z "$(ls -A "$work/home")" ] || fail "the game wrote into \$HOME: $(cd "$work/home" && find . | head)"
echo "ok: title, opening, field, moving view, close with status 0"
