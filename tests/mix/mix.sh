#!/usr/bin/env bash
# The mix through the game's real mixer (tools/mix_render on SDL's disk
# audio driver), from a recorded round rich in coins (greedy_round.keys,
# replayed by the runner):
#   mix.sh SIM MIX_RENDER round VOLUME  nothing at or past full scale reaches
#                                       the speaker at that volume
#   mix.sh SIM MIX_RENDER coins         ten coins at once are at least 3 dB
#                                       louder than one, and under the ceiling
#   mix.sh SIM MIX_RENDER mute          muting and unmuting the title's music
#                                       step no more than the music itself
set -euo pipefail
sim=$1
render=$2
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}
# The number after WORD on the line starting with LABEL.
figure() {
    grep "^$1" "$work/out" | sed -E "s/.*$2 ([-+0-9.]+).*/\1/"
}

case $case_name in
round)
    SDL_AUDIODRIVER=dummy "$sim" --keys "$here/greedy_round.keys" --trace "$work/trace"
    plays=$(grep -o '\["play","File/Sound/money' "$work/trace" | wc -l)
    [ "$plays" -ge 1500 ] || fail "the recorded round plays only $plays coin sounds"
    "$render" --volume "$4" "$work/trace" > "$work/out"
    cat "$work/out"
    [ "$(figure 'voices summed' clipped)" -gt 0 ] || fail "the voices alone never pass full scale: no test of the limiter"
    [ "$(figure 'to the speaker' clipped)" -eq 0 ] || fail "samples at or past full scale reach the speaker"
    ;;
coins)
    "$render" --coins > "$work/out"
    cat "$work/out"
    python3 - "$work/out" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
louder, ceiling = re.search(r"against one: ([-+0-9.]+) dB .*ceiling ([-+0-9.]+) dBFS", text).groups()
peak = float(re.search(r"^ten coins: .*peak ([-+0-9.]+) dBFS", text, re.M).group(1))
assert float(louder) >= 3.0, f"ten coins only {louder} dB louder than one"
assert peak <= float(ceiling) + 0.01, f"ten coins peak at {peak} dBFS, past the ceiling"
PY
    ;;
mute)
    gzip -d -c "$here/../replays/title_and_opening.trace.gz" > "$work/trace"
    "$render" --mute-at 200 --unmute-at 400 --to 600 "$work/trace" > "$work/out"
    cat "$work/out"
    python3 - "$work/out" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
step, music = map(float, re.search(r"mute and unmute ([0-9.]+); of the sound elsewhere ([0-9.]+)", text).groups())
assert music > 0.01, "no music to compare with"
assert step <= music, f"muting steps by {step}, the music by at most {music}"
PY
    ;;
*)
    fail "no case $case_name"
    ;;
esac
