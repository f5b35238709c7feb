#!/usr/bin/env bash
# The game's outputs once it runs: --record over a symbolic link with
# --force replaces the link and leaves the file it led to alone; a trace
# whose reader goes away (head -n 3 on a FIFO) is said once and stopped
# while the game plays on, and the recording keeps every run.
#
#   outputs_while_playing.sh GAME SIM CLOSE_WINDOW   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
sim=$2
close_window=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"
play_in_work_folder

printf 'root:x:0:0:root:/root:/bin/bash\n' >decoy
ln -s "$work/decoy" session.keys
mkfifo trace.fifo
head -n 3 trace.fifo >head.out &
reader=$!

start_game --record session.keys --force --trace trace.fifo --no-settings
wait "$reader"
for _ in $(seq 100); do
    grep -q "the trace stopped" "$work/said" && break
    sleep 0.1
done
grep -qF "doromoka: the trace stopped: cannot write trace.fifo: Broken pipe" "$work/said" ||
    fail "the reader's going away was not said"
# The game plays on: Z takes it from the title to the opening.
sleep 0.5
press z
sleep 1
running "$game_pid" || fail "the game ended with its trace's reader"
"$close_window" "$window" || fail "could not ask the window to close"
ends_with_status_0 20 "the window was closed"

[ "$(grep -c "trace stopped" "$work/said")" -eq 1 ] || fail "the trace's end was said more than once"
[ "$(wc -l <head.out)" -eq 3 ] || fail "the reader got $(wc -l <head.out) lines"
[ "$(cat decoy)" = "root:x:0:0:root:/root:/bin/bash" ] || fail "the recording went through the link"
[ -f session.keys ] && [ ! -L session.keys ] || fail "the link was not replaced by the recording"
grep -q '^# seed: [0-9]*$' session.keys && grep -q ' Z$' session.keys ||
    fail "the recording lacks its seed or the Z pressed: $(cat session.keys)"
"$sim" --keys session.keys --frames 0 2>>"$work/said" >/dev/null || fail "the recording does not parse"
echo "ok"
