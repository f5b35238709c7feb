#!/usr/bin/env bash
# A session played in the real window with real key events and recorded
# replays exactly: doromoka-sim, given the recording alone, writes the very
# trace the window's game wrote, pass for pass. Watched again in the window
# (--replay), it ends on the very picture doromoka-sim draws for its last
# pass, holds it, and Z gives the game to the player at the title. F runs a
# replay four passes to a picture shown, Q quits it. A recording cut by SIGKILL in the middle of a
# round is still a valid key script whose replay matches the passes it
# holds. Refusals: an existing file, an unwritable path, a script that does
# not parse.
#
#   record_and_replay.sh GAME SIM CLOSE_WINDOW SHOT_FOLDER COUNT_PICTURES
#   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
sim=$2
close_window=$3
shots=$4
count_pictures=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"
play_in_work_folder

# start NAME: the game, recording into NAME.keys and tracing into NAME.trace.
start() {
    start_game --record "$1.keys" --trace "$1.trace"
}
# into_round NAME: title, opening, then the round.
into_round() {
    await_scene "$1.trace" Start
    sleep 0.3
    press z
    await_scene "$1.trace" Opening
    sleep 0.3
    press z
    await_scene "$1.trace" Game
}
# replays NAME LINES: doromoka-sim, given NAME.keys alone, writes the first
# LINES lines of NAME.trace (all of it without LINES).
replays() {
    "$sim" --keys "$1.keys" --trace "$1.replayed" 2>>"$work/said" || fail "doromoka-sim refused $1.keys"
    local lines=${2:-$(wc -l <"$1.trace")}
    [ "$(wc -l <"$1.replayed")" -eq "$lines" ] ||
        fail "the replay of $1.keys has $(wc -l <"$1.replayed") lines, the window traced $lines"
    head -n "$lines" "$1.trace" | cmp -s - "$1.replayed" ||
        fail "the replay of $1.keys differs from the window's trace: $(head -n "$lines" "$1.trace" |
              diff - "$1.replayed" | head -c 600)"
}

# A whole session: into the round, walking, taps, a charged punch, closed.
start session
into_round session
xdotool keydown --window "$window" Right Down
sleep 0.8
xdotool keyup --window "$window" Down
for _ in 1 2 3; do press z; sleep 0.15; done
xdotool keydown --window "$window" z
sleep 0.9
xdotool keyup --window "$window" z Right
sleep 0.3
"$close_window" "$window" || fail "could not ask the window to close"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
grep -q '^# seed: [0-9]*$' session.keys || fail "the recording has no seed line"
grep -q ' Z' session.keys && grep -q 'RIGHT' session.keys || fail "the recording lacks the keys played"
replays session
echo "a session of $(($(wc -l <session.trace) - 1)) passes replays exactly"

# Watched in the window: the same trace, then the last picture holds with a
# notice over it; outside the notice it is the runner's picture of that pass
# (with the HUD's outline, which the window draws unless the player turns it
# off).
passes=$(($(wc -l <session.trace) - 1))
start_game --replay session.keys --trace watched.trace --scale 1 --no-settings
await_lines watched.trace "$passes" "the replay's last pass"
sleep 1
[ "$(lines_of watched.trace)" -eq $((passes + 1)) ] ||
    fail "the replay did not stop at its last pass: $(lines_of watched.trace) lines traced"
cmp -s session.trace watched.trace || fail "the watched replay traced other states than the game"
shot replay_end >/dev/null
"$sim" --keys session.keys --hud-outline --shot "$passes:$shots/runner_end.png" 2>>"$work/said" ||
    fail "doromoka-sim could not draw pass $passes"
# kit::WindowOverlay::kEndNoticeArea, blacked out in both.
notice=(-fill black -draw "rectangle 40,330 599,413")
convert "$shots/replay_end.png" "${notice[@]}" "$work/window_outside.png"
convert "$shots/runner_end.png" "${notice[@]}" "$work/runner_outside.png"
differ=$(compare -metric AE "$work/window_outside.png" "$work/runner_outside.png" null: 2>&1)
[ "$differ" = 0 ] || fail "the replay's last picture differs from the runner's in $differ pixels"
[ "$(count_changed "$shots/replay_end.png" "$shots/runner_end.png")" -gt 5000 ] ||
    fail "the replay's end shows no notice"
echo "the replay ends on the runner's picture of pass $passes, with a notice"
# Z: the title, and the player's keys play it.
press z
await_scene watched.trace Start
sleep 0.3
press z
await_scene watched.trace Opening
"$close_window" "$window" || fail "could not ask the window to close"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the replay ended with status $status"
echo "Z after the replay's end gives the game to the player"

# F: four passes to a picture shown, against one at the normal speed,
# counted over the pictures that reach the window, whatever a busy machine
# makes of their rate: at least twice as many passes (the count of pictures
# may merge two that come very close, and the trace's lines are counted as
# they are written). Q quits at once.
start_game --replay "$data/tests/replays/whole_round_standing_still.keys" \
    --trace fast.trace --scale 1 --no-settings
await_scene fast.trace Game
# passes_per_pictures: "PASSES PICTURES" over the next 60 pictures shown.
passes_per_pictures() {
    "$count_pictures" "$window" fast.trace 61 || fail "could not count the pictures shown"
}
read -r normal normal_pictures < <(passes_per_pictures)
press f
sleep 0.5
read -r fast fast_pictures < <(passes_per_pictures)
[ "$normal_pictures" = 60 ] && [ "$fast_pictures" = 60 ] || fail "could not count the pictures shown"
[ "$fast" -ge $((2 * normal)) ] ||
    fail "fast-forward ran $fast passes in 60 pictures, against $normal at the normal speed"
echo "in 60 pictures: $normal passes at the normal speed, $fast fast-forwarding"
press q
ends_with_status_0 5 "Q in the replay"

# Killed in the middle of a round: every finished run is in the file.
start killed
into_round killed
xdotool keydown --window "$window" Left
sleep 0.5
press z
sleep 0.5
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=
passes=$("$sim" --keys killed.keys --frames 0 --trace - 2>/dev/null | wc -l)
[ "$passes" -eq 1 ] || fail "the killed recording does not parse"
held=$(grep -v '^#' killed.keys | awk '{n += $1} END {print n}')
[ "$held" -gt 0 ] && [ "$held" -lt "$(wc -l <killed.trace)" ] ||
    fail "the killed recording holds $held passes of $(wc -l <killed.trace) traced"
replays killed $((held + 1))
echo "a recording killed after $held passes replays exactly"

# Refusals: one line, status 2 (a trace that cannot be written is found by
# its first line).
echo "10 Z" >existing.keys
while IFS='|' read -r args word; do
    # shellcheck disable=SC2086
    err=$("$game" $args 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 2 ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && grep -q -e "$word" <<<"$err" ||
        fail "'$args' gave status $status, said: $err"
done <<'CASES'
--record existing.keys|exists
--record /proc/no-such-folder/x.keys|cannot record
--record .|cannot record
--replay no-such.keys|cannot read key script
--replay 11|the kept runs are ranked 1 to 10 (a file of that name: ./11)
--replay 0|ranked 1 to 10
--lang en --replay existing.keys --record other.keys|do not go together
--trace /proc/version|cannot write
CASES
printf '1 Q\n' >bad.keys
err=$("$game" --replay bad.keys 2>&1 >/dev/null)
[ $? -eq 2 ] && grep -q "line 1: unknown key 'Q'" <<<"$err" || fail "a bad script gave: $err"
[ "$(cat existing.keys)" = "10 Z" ] || fail "the existing recording was changed"
echo "ok"
