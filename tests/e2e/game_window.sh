# What the tests of the real window share; sourced by them after
# `set -uo pipefail`. Gives a scratch folder $work (with $work/home) that is
# removed at the end, ends the game ($game_pid) if it still runs then, and
# defines fail, running, ends_with_status_0, await_window, press, shot, and
# await with the checks of the title and the opening (pixels.sh must be
# sourced first).
#
# Set before sourcing: `shots`, a folder for screenshots, emptied first
# (optional: without it there are no screenshots).

work=$(mktemp -d)
mkdir -p "$work/home"
game_pid=
window=
cleanup() {
    if [ -n "$game_pid" ] && running "$game_pid"; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
if [ -n "${shots:-}" ]; then
    rm -rf "$shots"
    mkdir -p "$shots"
fi

# fail WHY: says why, with what the game said on standard error (the
# tests send it to $work/said), and ends the test.
fail() {
    echo "FAIL: $*"
    [ -s "$work/said" ] && { echo "the game said:"; cat "$work/said"; }
    [ -n "${shots:-}" ] && echo "screenshots in $shots"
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

# ends_with_status_0 SECONDS WHY: the game ends within SECONDS after WHY,
# with status 0.
ends_with_status_0() {
    local seconds=$1 why=$2 status
    for _ in $(seq $((seconds * 10))); do
        running "$game_pid" || break
        sleep 0.1
    done
    running "$game_pid" && fail "the game still runs $seconds s after $why"
    wait "$game_pid"
    status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "the game ended with status $status after $why"
}

# await_window [SECONDS]: waits for the game's window (20 s at most unless
# said: start-up under the sanitizers takes a few seconds) and sets $window.
await_window() {
    local seconds=${1:-20}
    window=
    for _ in $(seq $((seconds * 10))); do
        # xdotool's search cannot match a UTF-8 caption: the window is found
        # by its class.
        window=$(xdotool search --onlyvisible --classname doromoka 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        running "$game_pid" || fail "the game ended before its window showed"
        sleep 0.1
    done
    fail "no window within $seconds s"
}

# press KEY...: holds the keys down for a tenth of a second; the game reads
# the keyboard's state once a frame, so a press must span a few frames.
press() {
    xdotool keydown --window "$window" "$@"
    sleep 0.1
    xdotool keyup --window "$window" "$@"
}

# shot NAME: the window's picture in $shots/NAME.png; prints its path.
shot() {
    import -window "$window" "$shots/$1.png" || fail "cannot take the screenshot $1"
    echo "$shots/$1.png"
}

# await NAME CHECK: takes screenshots NAME.png until CHECK NAME.png passes,
# for up to 15 s (loading under the sanitizers is slow); fails with CHECK's
# last word otherwise.
await() {
    local name=$1 check=$2 said
    for _ in $(seq 30); do
        shot "$name" >/dev/null
        said=$("$check" "$shots/$name.png") && return 0
        sleep 0.5
    done
    fail "$said"
}

# Checks of a screenshot for await (with pixels.sh): each says what is wrong
# and fails, or passes silently.
# The title: the logo and the character art on black.
title_shows() {
    local lit
    lit=$(count_lit "$1")
    [ "$lit" -gt 2000 ] || { echo "the title shows only $lit lit pixels"; return 1; }
}
# The opening: the light-blue story on black.
opening_shows() {
    local blue
    blue=$(count_near "$1" "rgb(125,125,255)" 12%)
    [ "$blue" -gt 300 ] || { echo "the opening shows only $blue light-blue pixels"; return 1; }
}
