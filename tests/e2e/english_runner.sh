#!/usr/bin/env bash
# The runner in English draws what the window in English shows: the same
# key script replayed in the real window (--lang en) and in doromoka-sim
# --lang en ends on the same picture, but for the window's end-of-replay
# notice. Without --lang the runner stays in Japanese even in an English
# environment.
#
#   english_runner.sh GAME SIM CLOSE_WINDOW SHOT_FOLDER   (under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
sim=$2
close_window=$3
shots=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"

keys="$here/../replays/title_and_opening.keys"
passes=$(grep -v '^#' "$keys" | awk 'NF {sum += $1} END {print sum}')

start_game --lang en --no-settings --scale 1 --replay "$keys" --trace "$work/trace"
await_lines "$work/trace" "$passes" "pass $passes of the replay"
sleep 1  # the end's notice is up, over the last picture
shot window >/dev/null

SDL_AUDIODRIVER=dummy "$sim" --lang en --keys "$keys" --shot "$passes:$shots/runner.png" ||
    fail "the runner failed in English"
LANGUAGE=en LC_MESSAGES=en_US.UTF-8 SDL_AUDIODRIVER=dummy "$sim" --keys "$keys" \
    --shot "$passes:$shots/runner-default.png" 2>/dev/null || fail "the runner failed"

# The window's end-of-replay notice (kit::WindowOverlay::kEndNoticeArea) is
# blacked out in both.
hide_notice() { convert "$1" -fill black -draw "rectangle 40,330 599,413" "$2"; }
hide_notice "$shots/window.png" "$shots/window-bare.png"
hide_notice "$shots/runner.png" "$shots/runner-bare.png"
changed=$(count_changed "$shots/window-bare.png" "$shots/runner-bare.png")
[ "$changed" -eq 0 ] || fail "the runner's English picture differs from the window's in $changed pixels"
changed=$(count_changed "$shots/runner.png" "$shots/runner-default.png")
[ "$changed" -gt 1000 ] ||
    fail "without --lang the runner drew English in an English environment ($changed pixels apart)"

"$close_window" "$window" || fail "cannot ask the window to close"
ends_with_status_0 10 "the window was asked to close"
echo "PASS: the runner in English draws the window's English picture"
