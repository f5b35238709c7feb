#!/usr/bin/env bash
# Quick taps in the real window: Z pressed and let go at once through
# XTEST, as a fast finger or a busy machine gives (shorter than a frame),
# still advances the title to the opening, and the opening to the round.
#
#   tap.sh GAME CLOSE_WINDOW SHOT_FOLDER   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
close_window=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"

start_game --lang ja --no-settings
await title title_shows

# tap: Z down and up in one go through XTEST, to the window with the focus.
tap() {
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key --delay 0 z
}

tap
await opening opening_shows

field_shows() {
    local lit
    lit=$(count_lit "$1")
    [ "$lit" -gt 200000 ] || { echo "the field lights only $lit of 307200 pixels"; return 1; }
}
# The opening wants a press of its own: wait a little so the first tap is
# long gone, then tap again.
sleep 0.5
tap
await field field_shows

"$close_window" "$window" || fail "cannot ask the window to close"
ends_with_status_0 10 "the window was asked to close"
echo "PASS: a tap shorter than a frame advances the title and the opening"
