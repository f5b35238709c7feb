# Whole rounds in the real window, for the tests that play them; sourced
# after game_window.sh, with `game` set and the current folder the test's
# scratch folder (the traces go there), and `close_window` the program that
# asks a window to close. The game's standard error goes to $work/said.
open_window() {
    "$game" --scale 1 --lang en "$@" 2>>"$work/said" &
    game_pid=$!
    await_window
    xdotool windowfocus "$window" 2>/dev/null
}
close_game() {
    "$close_window" "$window" || fail "could not ask the window to close"
    ends_with_status_0 10 "its window was closed"
}
# money_at_ending TRACE: the yen of the first pass in an ending.
money_at_ending() {
    grep -m 1 -E '"scene":"Result2?"' "$1" | grep -o '"money":-\?[0-9]*' | cut -d: -f2
}
# advance TRACE FROM TO: Z until the game leaves the scene FROM (a press may
# fall between two passes of a busy machine), which must lead to TO.
advance() {
    await_scene "$1" "$2"
    for _ in 1 2 3 4 5; do
        sleep 0.3
        press z
        for _ in $(seq 30); do
            [ "$(scene_now "$1")" != "$2" ] && break 2
            sleep 0.1
        done
    done
    await_scene "$1" "$3"
}
# play_round NAME KEYS [OPTION...]: a whole round in a new window (with the
# game's OPTIONs), tracing into NAME.trace; KEYS is a function that plays it.
play_round() {
    open_window --trace "$1.trace" "${@:3}"
    advance "$1.trace" Start Opening
    advance "$1.trace" Opening Game
    "$2"
    # 90 seconds of play; a loaded machine may run slower than real time.
    await_scene "$1.trace" 'Result|Result2' 400
}
