# What the tests of the real window share; sourced by them after
# `set -uo pipefail`. Gives a scratch folder $work (with $work/home) that is
# removed at the end, points HOME, the XDG folders and the sound at it (no
# test writes to a real home or plays on a real device), ends the game
# ($game_pid) if it still runs then, and defines fail, running,
# ends_with_status_0, what_it_does, await_window, start_game,
# play_in_work_folder, lines_of, await_lines, scene_now, await_scene, press,
# shot, and await with the checks of the title and the opening (pixels.sh
# must be sourced first). $data is the source tree, whose File/ the game
# plays from.
#
# The script's own errors (a command not found, a file that is not there,
# `integer expression expected`) fail it at the end, with their lines: the
# test's standard error is kept for that and shown then.
#
# Set before sourcing: `game`, the game to start; `shots`, a folder for
# screenshots, emptied first (optional: without it there are no
# screenshots).

data=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state"
export SDL_AUDIODRIVER=dummy
game_pid=
window=
script_errors=$(mktemp)
exec 9>&2 2>"$script_errors"
# cleanup [STATUS]: the end of the test, with the status it ends with (by
# default the one it was ending with).
cleanup() {
    local status=${1:-$?}
    if [ -n "$game_pid" ] && running "$game_pid"; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    rm -rf "$work"
    exec 2>&9
    cat "$script_errors" >&2
    # Bash names the script and the line of each of its own errors (a line
    # naming a process id is a note of how a job ended, not an error).
    local own
    own=$(grep -E '^[^ ]*\.sh: line [0-9]+: ' "$script_errors" | grep -vE ': line [0-9]+: +[0-9]+ ')
    rm -f "$script_errors"
    if [ -n "$own" ]; then
        echo "FAIL: the test script itself went wrong:"
        echo "$own"
        exit 1
    fi
    exit "$status"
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

# ends_with_status_0 SECONDS WHY: the game ends after WHY, with status 0.
# It takes at most SECONDS on a quiet machine; on a busy one (the
# sanitizers' leak check at the exit wants the processor too) it may take
# longer, which is noted with the load. A game still running a minute (or
# SECONDS, if more) after WHY fails, with what it is doing then.
ends_with_status_0() {
    local seconds=$1 why=$2 status limit start took
    limit=$((seconds > 60 ? seconds : 60))
    start=$(date +%s%N)
    while running "$game_pid"; do
        took=$((($(date +%s%N) - start) / 1000000))
        [ "$took" -lt $((limit * 1000)) ] || break
        sleep 0.1
    done
    took=$((($(date +%s%N) - start) / 1000000))
    if running "$game_pid"; then
        fail "the game still runs $limit s after $why: $(what_it_does "$game_pid")"
    fi
    [ "$took" -le $((seconds * 1000)) ] ||
        echo "note: the game took $((took / 1000)).$((took % 1000 / 100)) s to end after $why" \
            "($seconds s on a quiet machine); load average $(cut -d' ' -f1-3 /proc/loadavg)"
    wait "$game_pid"
    status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "the game ended with status $status after $why"
}

# what_it_does PID: the state of a process, where in the kernel it waits and
# the processor time it had, and the machine's load, in a line.
what_it_does() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo "it is gone"; return; }
    stat=${stat##*) }
    read -r -a fields <<<"$stat"
    echo "state ${fields[0]}, waiting in $(cat "/proc/$1/wchan" 2>/dev/null || echo '?')," \
        "$(((fields[11] + fields[12]) / $(getconf CLK_TCK))) s of processor time;" \
        "load average $(cut -d' ' -f1-3 /proc/loadavg)"
}

# await_window [SECONDS]: waits for the game's window (a minute at most
# unless said: start-up under the sanitizers takes a few seconds, on a busy
# machine many more) and sets $window.
await_window() {
    local seconds=${1:-60} start
    window=
    start=$(date +%s)
    while [ $(($(date +%s) - start)) -lt "$seconds" ]; do
        # xdotool's search cannot match a UTF-8 caption: the window is found
        # by its class.
        window=$(xdotool search --onlyvisible --classname doromoka 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        running "$game_pid" || fail "the game ended before its window showed"
        sleep 0.1
    done
    fail "no window within $seconds s: $(what_it_does "$game_pid")"
}

# start_game [OPTION]...: starts the game ($game) with these options, what
# it says on standard error in $work/said, waits for its window and gives
# it the focus.
start_game() {
    "$game" "$@" 2>"$work/said" &
    game_pid=$!
    await_window
    xdotool windowfocus "$window" 2>/dev/null
}

# play_in_work_folder: makes $work the current folder, with the game's File/
# linked into it, as a player's folder beside the game.
play_in_work_folder() {
    cd "$work" || fail "cannot enter $work"
    ln -s "$data/File" File
}

# lines_of FILE: how many lines FILE has, 0 while the game has not made it.
lines_of() {
    if [ -e "$1" ]; then wc -l <"$1"; else echo 0; fi
}
# await_lines FILE COUNT WHAT: until FILE has more than COUNT lines, for a
# minute at most; fails naming WHAT otherwise.
await_lines() {
    local start
    start=$(date +%s)
    while [ "$(lines_of "$1")" -le "$2" ]; do
        if ! running "$game_pid"; then
            wait "$game_pid"
            fail "the game ended with status $? before $3 ($(lines_of "$1") lines traced)"
        fi
        [ $(($(date +%s) - start)) -lt 60 ] ||
            fail "$3 did not come in a minute ($(lines_of "$1") lines traced): $(what_it_does "$game_pid")"
        sleep 0.1
    done
}

# scene_now TRACE: the scene of the trace's last line.
scene_now() { tail -n 1 "$1" 2>/dev/null | grep -o '"scene":"[A-Za-z0-9]*"' | cut -d'"' -f4; }
# await_scene TRACE PATTERN [SECONDS]: until the scene of the game's trace
# matches PATTERN (an extended regular expression), for a minute at most
# unless said.
await_scene() {
    local seconds=${3:-60} start
    start=$(date +%s)
    while [ $(($(date +%s) - start)) -lt "$seconds" ]; do
        [[ "$(scene_now "$1")" =~ ^($2)$ ]] && return 0
        sleep 0.1
    done
    fail "the game did not reach the scene $2 (it is in $(scene_now "$1")): $(what_it_does "$game_pid")"
}

# press KEY...: holds the keys down for a tenth of a second; the game reads
# the keyboard's state once a frame, so a press must span a few frames.
# xdotool presses the keys of the focused window on the display itself
# (XTEST): when the press closes the window (Q), there is no window left to
# name in the release, and the keys are released without it, or the display
# would hold them down into the next game started on it.
press() {
    xdotool keydown --window "$window" "$@"
    sleep 0.1
    xdotool keyup --window "$window" "$@" 2>/dev/null || xdotool keyup "$@"
}

# shot NAME: the window's picture in $shots/NAME.png; prints its path.
shot() {
    import -window "$window" "$shots/$1.png" || fail "cannot take the screenshot $1"
    echo "$shots/$1.png"
}

# await NAME CHECK: takes screenshots NAME.png until CHECK NAME.png passes,
# for up to 45 s (loading under the sanitizers is slow, and slower on a busy
# machine); fails with CHECK's last word otherwise.
await() {
    local name=$1 check=$2 said start
    start=$(date +%s)
    while :; do
        shot "$name" >/dev/null
        said=$("$check" "$shots/$name.png") && return 0
        [ $(($(date +%s) - start)) -lt 45 ] || break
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
