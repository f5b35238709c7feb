#!/usr/bin/env bash
# Kept runs through the real window, with real key events: a round played to
# its end is kept (a notice over the result screen says it is the new best)
# and `doromoka --scores` lists it with the yen that doromoka-sim computes
# from the listed recording alone; a second, poorer round ranks second. At
# the title S opens the table (Esc goes back; Z watches the chosen run in
# the replay viewer), `--replay best` watches the best run, a replay keeps
# nothing, and a corrupt table costs one line, is set aside, and play goes
# on. The runner's picture of the result screen shows no notice.
#
#   kept_runs.sh GAME SIM CLOSE_WINDOW SHOT_FOLDER   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
sim=$2
close_window=$3
shots=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"
source "$here/rounds.sh"
play_in_work_folder
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
runs="$work/data/doromoka/runs"

scores() { "$game" --scores --paths --lang en 2>>"$work/said"; }
# listed N FIELD: of the Nth line of --scores, the yen (without separators)
# or the recording's path.
listed() {
    local line
    line=$(scores | sed -n "$1p")
    case $2 in
        yen) awk '{print $2}' <<<"$line" | tr -d , ;;
        path) awk '{print $NF}' <<<"$line" ;;
    esac
}
# sim_yen RECORDING [SHOT_PASS SHOT]: the yen doromoka-sim computes from the
# recording alone (and its picture of a pass).
sim_yen() {
    local shot=()
    [ $# -eq 3 ] && shot=(--shot "$2:$3")
    "$sim" --keys "$1" --trace "$work/sim.trace" "${shot[@]}" 2>>"$work/said" ||
        fail "doromoka-sim refused $1"
    money_at_ending "$work/sim.trace"
}
notice_lit() { count_near "$1" "rgb(255,224,128)" 10% 560x48+40+360; }

[ "$(scores)" = "No runs kept yet." ] || fail "an empty table printed: $(scores)"

# --- the first round: walking and punching ---
busy() {
    for direction in Right Down Left Up Right; do
        xdotool keydown --window "$window" "$direction"
        for _ in 1 2 3 4 5; do press z; sleep 0.1; done
        xdotool keyup --window "$window" "$direction"
    done
}
play_round first busy
sleep 0.5
shot first_result >/dev/null
[ "$(notice_lit "$shots/first_result.png")" -gt 40 ] || fail "the result screen shows no notice"
close_game
[ "$(scores | wc -l)" -eq 1 ] || fail "--scores lists: $(scores)"
first_yen=$(listed 1 yen)
first_path=$(listed 1 path)
[ -f "$first_path" ] && [[ "$first_path" == "$runs"/run-*.keys ]] || fail "the recording is $first_path"
[ "$first_yen" = "$(money_at_ending first.trace)" ] ||
    fail "--scores lists $first_yen yen, the window's trace $(money_at_ending first.trace)"
# The runner also draws the first picture of the result screen: without the
# notice, which lives in the window only.
ending_pass=$(($(grep -n -m 1 -E '"scene":"Result2?"' first.trace | cut -d: -f1) - 1))
sim_said=$(sim_yen "$first_path" "$ending_pass" "$shots/runner_result.png")
[ "$first_yen" = "$sim_said" ] || fail "--scores lists $first_yen yen, doromoka-sim computes $sim_said"
scores | grep -q "^ 1\. .* yen  .*ending  *20[0-9-]* [0-9:]*  $first_path\$" || fail "the line reads: $(scores)"
[ "$(notice_lit "$shots/runner_result.png")" -lt 10 ] || fail "the runner's picture has a notice"
echo "a round of $first_yen yen is kept, as doromoka-sim replays it"

# --- the second round: standing still, poorer or equal ---
idle() { :; }
play_round second idle
close_game
second_yen=$(money_at_ending second.trace)
[ "$(scores | wc -l)" -eq 2 ] || fail "--scores lists: $(scores)"
if [ "$second_yen" -le "$first_yen" ]; then
    [ "$(listed 2 yen)" = "$second_yen" ] && [ "$(listed 1 path)" = "$first_path" ] ||
        fail "the poorer round ($second_yen yen) is not second: $(scores)"
    [ "$second_yen" = "$(sim_yen "$(listed 2 path)")" ] || fail "the second run does not replay its yen"
else
    [ "$(listed 1 yen)" = "$second_yen" ] || fail "the richer second round is not first: $(scores)"
fi
echo "a second round of $second_yen yen ranks after $first_yen"

# --- the title's table: S opens it, Esc goes back, Z watches a run ---
open_window --trace title.trace
await title title_shows
press s
sleep 0.5
shot table >/dev/null
[ "$(count_near "$shots/table.png" "rgb(255,224,128)" 10% 520x30+60+105)" -gt 40 ] ||
    fail "S at the title shows no table with its first run lit"
press Escape
sleep 0.5
await back title_shows
[ "$(count_changed "$shots/title.png" "$shots/back.png")" -lt 20000 ] || fail "Esc did not go back"
press s
sleep 0.3
press Down
sleep 0.3
press z
# The chosen run is watched by the program started afresh in the same
# process (exec): its command line becomes the replay's, this window closes
# with its display connection and the replay's opens (start-up under the
# sanitizers is slow). The new window may get the old one's id: the X server
# hands a new client the slot the old one left.
watching_replay() { tr '\0' ' ' <"/proc/$game_pid/cmdline" 2>/dev/null | grep -q -- '--replay'; }
for _ in $(seq 300); do
    watching_replay && break
    sleep 0.1
done
watching_replay || fail "Z in the table opened no replay"
sleep 1  # the old window's connection is gone by then
await_window 90
xdotool windowfocus "$window" 2>/dev/null
await watched_title title_shows
# The replay viewer's F labels the picture in its bottom left corner.
fast_forward_shows() {
    [ "$(count_near "$1" "rgb(255,224,128)" 10% 220x36+12+432)" -gt 30 ] ||
        { echo "the chosen run is not watched in the replay viewer (no fast-forward label)"; return 1; }
}
press f
await watching fast_forward_shows
press q
ends_with_status_0 10 "Q in the replay"
[ "$(scores | wc -l)" -eq 2 ] || fail "watching changed the table"
echo "S opens the table, Esc goes back, Z watches the chosen run"

# --- --replay best: the best run, traced as it was played; a replay keeps nothing ---
best_trace=first.trace
[ "$(listed 1 path)" = "$first_path" ] || best_trace=second.trace
open_window --replay best --trace best.trace
await_lines best.trace 400 "pass 400 of the best run"
press q
ends_with_status_0 10 "Q in the replay"
lines=$(lines_of best.trace)
[ "$lines" -gt 400 ] || fail "--replay best traced $lines lines"
head -n "$lines" "$best_trace" | cmp -s - best.trace ||
    fail "--replay best did not replay the best run: its $lines lines differ from $best_trace's"
for args in "--replay 7" "--replay best --no-settings"; do
    # shellcheck disable=SC2086
    err=$("$game" $args 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 2 ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] ||
        fail "'$args' gave status $status, said: $err"
done
echo "--replay best watches the best run; a missing rank is refused in one line"

# --- a corrupt table: one line, set aside, play goes on ---
printf 'garbage\n' >"$runs/table.tsv"
: >"$work/said"
[ "$(scores)" = "No runs kept yet." ] || fail "a corrupt table listed: $(scores)"
[ "$(wc -l <"$work/said")" -eq 1 ] && grep -q "set aside" "$work/said" || fail "a corrupt table said: $(cat "$work/said")"
[ "$(cat "$runs/table.tsv.corrupt")" = garbage ] || fail "the corrupt table was not set aside"
printf 'garbage again\n' >"$runs/table.tsv"
: >"$work/said"
open_window
await corrupt title_shows
close_game
[ "$(wc -l <"$work/said")" -eq 1 ] || fail "the game said: $(cat "$work/said")"
[ -f "$runs/table.tsv.corrupt-2" ] || fail "the game did not set the corrupt table aside"
echo "ok"
