#!/usr/bin/env bash
# Going on without knowing the keys, in the real window, in both languages:
# at the title a prompt fades in at the bottom once no key has been pressed
# for a few seconds, and goes at the next key; Enter starts the opening,
# and Space the round. With a fresh settings folder the round's clock has a
# dark edge (the HUD's outline is on at first); in the pause screen O turns
# it off and the settings file keeps it at once, and a game started again
# with that file draws the clock without the edge.
#
#   prompts.sh GAME CLOSE_WINDOW SHOT_FOLDER   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
close_window=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"

# start LANG [OPTION]...: the game in LANG with its settings under
# $work/config, once its window shows.
start() {
    local lang=$1
    shift
    XDG_CONFIG_HOME="$work/config" start_game --lang "$lang" "$@"
}
# How many pixels of the prompt's place, the bottom middle of the picture
# left of the hero's picture, differ between two screenshots.
prompt_change() {
    convert "$1" -crop 260x44+140+424 +repage "$1.crop.png"
    convert "$2" -crop 260x44+140+424 +repage "$2.crop.png"
    count_changed "$1.crop.png" "$2.crop.png"
}
# Dark pixels around the round's clock, in the top right corner.
clock_edge() {
    count_near "$1" black 10% 90x26+548+0
}
close() {
    "$close_window" "$window" || fail "could not ask the window to close"
    ends_with_status_0 10 "the window was asked to close"
}

# The round: the field lit all over.
round_shows() {
    local lit
    lit=$(count_lit "$1")
    [ "$lit" -gt 200000 ] || { echo "Space did not start the round ($lit lit pixels)"; return 1; }
}

for lang in ja en; do
    rm -rf "$work/config"
    start "$lang"
    await "$lang-title" title_shows
    press x  # a key the game does not read: the quiet starts now
    quiet=$(shot "$lang-title-at-once")
    shown=0
    for _ in $(seq 60); do  # 30 s at most; the prompt comes after 4.5 s
        sleep 0.5
        changed=$(prompt_change "$quiet" "$(shot "$lang-title-prompt")")
        [ "$changed" -gt 80 ] && { shown=1; break; }
    done
    [ "$shown" -eq 1 ] || fail "$lang: no prompt at the title ($changed pixels changed)"
    press x
    # Gone with the next picture: in a few tenths of a second, on a busy
    # machine later (ten seconds at most).
    for _ in $(seq 20); do
        sleep 0.3
        changed=$(prompt_change "$quiet" "$(shot "$lang-title-after-a-key")")
        [ "$changed" -eq 0 ] && break
    done
    [ "$changed" -eq 0 ] || fail "$lang: the prompt stays after a key ($changed pixels changed)"

    press Return
    await "$lang-opening" opening_shows
    press space
    sleep 1
    await "$lang-round" round_shows
    outlined_edge=$(clock_edge "$shots/$lang-round.png")

    press Escape
    sleep 0.5
    shot "$lang-pause" >/dev/null
    press o
    sleep 0.5
    shot "$lang-pause-outline-off" >/dev/null
    # Saved at once; a busy machine may take seconds (ten at most).
    for _ in $(seq 20); do
        grep -qx 'hud_outline=0' "$work/config/doromoka/settings.conf" 2>/dev/null && break
        sleep 0.5
    done
    grep -qx 'hud_outline=0' "$work/config/doromoka/settings.conf" 2>/dev/null ||
        fail "$lang: O did not save the outline's absence in the settings file"
    press Escape
    sleep 1
    for _ in $(seq 10); do
        plain_edge=$(clock_edge "$(shot "$lang-round-plain")")
        [ "$outlined_edge" -gt $((plain_edge + 40)) ] && break
        sleep 1
    done
    [ "$outlined_edge" -gt $((plain_edge + 40)) ] ||
        fail "$lang: no dark edge around the clock at first ($outlined_edge against $plain_edge without)"
    close

    # The saved hud_outline=0 is kept: the next game's clock has no edge.
    start "$lang"
    await "$lang-title-again" title_shows
    press Return
    await "$lang-opening-again" opening_shows
    press space
    await "$lang-round-kept-plain" round_shows
    kept_edge=$(clock_edge "$shots/$lang-round-kept-plain.png")
    [ "$outlined_edge" -gt $((kept_edge + 40)) ] ||
        fail "$lang: hud_outline=0 in the file still outlines the clock ($kept_edge against $outlined_edge)"
    close
done
echo "ok: the prompt comes and goes, Enter and Space go on, the HUD is outlined at first and O turns it off for good"
