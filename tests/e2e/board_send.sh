#!/usr/bin/env bash
# A score board chosen by the player, through the real window: the first
# round played to its end goes to the board named in the settings file
# (board= and board_name=), arrives under that name with the yen the board
# computes, which is the window's own, and a setting changed afterwards
# keeps the board's lines in the file. A board that never answers: closing
# the window at the result ends the game promptly with one line, and the run
# is still kept locally. A bad address is one line: refused on the command
# line, ignored (the game plays on) in the settings file.
#
#   board_send.sh GAME CLOSE_WINDOW BOARD SHOT_FOLDER   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
close_window=$2
board_program=$3
shots=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"
source "$here/rounds.sh"
source "$here/../board/board_process.sh"
play_in_work_folder
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
settings="$work/config/doromoka/settings.conf"
mkdir -p "$(dirname "$settings")"

# The board, and a port that takes connections but never answers.
board_pid=
hole_pid=
stop_helpers() {
    local status=$?
    for pid in $board_pid $hole_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    cleanup "$status"
}
trap stop_helpers EXIT
start_board "$board_program" "$work"
api() { curl -sS --max-time 60 "$board$1"; }
json_field() { python3 -c "import json,sys; print(json.load(sys.stdin)$1)"; }

# said_about_board: the game's lines about the board so far.
said_about_board() { grep 'board' "$work/said"; }
# await_board_line SECONDS: until the game says how the send went.
await_board_line() {
    for _ in $(seq $(($1 * 10))); do
        grep -q 'doromoka: board: ' "$work/said" && return 0
        sleep 0.1
    done
    fail "the game said nothing about the board within $1 s"
}

# --- bad addresses and names: one line ---
# refused ARGS...: the game refuses the command line in one line, status 2.
refused() {
    local err status
    err=$("$game" "$@" 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 2 ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] ||
        fail "'$*' gave status $status, said: $err"
}
refused --board ftp://127.0.0.1/
refused --board file:///etc/passwd
refused --board http://
refused --board "http://exa mple/"
refused --board ""
refused --board-name "" --board "$board"
refused --board-name "seventeen letters" --board "$board"
refused --board-name $'a\tb' --board "$board"
printf 'board = gopher://127.0.0.1/\n' >"$settings"
: >"$work/said"
open_window
await bad_address title_shows
close_game
[ "$(wc -l <"$work/said")" -eq 1 ] && grep -q "ignoring the board in the settings file" "$work/said" ||
    fail "a bad board in the settings file said: $(cat "$work/said")"
echo "a bad board address is refused in one line, and ignored in the settings file"

# --- the settings file's board: the first round arrives there ---
printf '# mine\nvolume = 80\nboard = %s\nboard_name = テスター\n' "$board" >"$settings"
: >"$work/said"
busy() {
    for direction in Right Down Left; do
        xdotool keydown --window "$window" "$direction"
        for _ in 1 2 3 4; do press z; sleep 0.1; done
        xdotool keyup --window "$window" "$direction"
    done
}
play_round first busy
yen=$(money_at_ending first.trace)
# The board replays the round before it answers (slow under the sanitizers).
await_board_line 300
line=$(said_about_board)
[[ "$line" =~ ^"doromoka: board: On the board at rank "[0-9]+" ("([0-9,]+)" yen): run "([0-9]+)" at $board, " ]] ||
    fail "the send said: $line"
id=${BASH_REMATCH[2]}
[ "${BASH_REMATCH[1]//,/}" = "$yen" ] || fail "the board computed ${BASH_REMATCH[1]} yen, the window took $yen"
# The window shows the same words over the result for a while, in white in
# their panel above the notice (kit::WindowOverlay::kBoardAnswerArea).
sleep 0.5
answer_ink=$(count_near "$(shot board-answer)" white 20% 560x38+40+312)
[ "$answer_ink" -gt 150 ] || fail "the window does not show the board's answer ($answer_ink white pixels)"
[ "$(api "api/runs/$id" | json_field '["name"]')" = テスター ] || fail "the run is not under the name chosen"
[ "$(api "api/runs/$id" | json_field '["yen"]')" = "$yen" ] || fail "the board lists another yen"
# A setting changed now rewrites the file with the board's lines kept.
press m
for _ in $(seq 50); do grep -q '^muted=1' "$settings" && break; sleep 0.1; done
grep -q '^muted=1' "$settings" && grep -qx "board = $board" "$settings" &&
    grep -qx 'board_name = テスター' "$settings" && grep -qx '# mine' "$settings" ||
    fail "the settings file lost the board: $(cat "$settings")"
close_game
[ "$(said_about_board | wc -l)" -eq 1 ] || fail "the game said: $(cat "$work/said")"
echo "the first round arrived on the board with its $yen yen under the name chosen"

# --- a board that never answers: the game still ends promptly ---
start_silent_board "$work"
: >"$work/said"
kept_before=$("$game" --scores --lang en | wc -l)
idle() { :; }
play_round second idle --board "$hole"
"$close_window" "$window" || fail "could not ask the window to close"
# The sender's grace (3 s) and curl's give-up, on a loaded machine.
ends_with_status_0 20 "its window was closed with a send in flight"
[ "$(said_about_board)" = "doromoka: board: could not send the run to $hole: the game closed before the board answered" ] ||
    fail "the game said: $(cat "$work/said")"
[ "$("$game" --scores --lang en | wc -l)" -eq $((kept_before + 1)) ] || fail "the run was not kept locally"
echo "ok"
