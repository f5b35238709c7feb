#!/usr/bin/env bash
# Figures of the game's mix (docs/sound-mix.md): the recorded rich round
# (tests/mix/greedy_round.keys) replayed by the runner, its sound calls
# played through the real mixer on SDL's disk audio driver, as the game
# mixes now and as it mixed before its master bus; one coin against ten;
# muting and unmuting the title's music.
#   bench-mix.sh [BUILD]    (build/bench)
set -euo pipefail
build=${1:-build/bench}
cd "$(dirname "$0")/.."
render=$build/tools/mix_render/mix_render
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_AUDIODRIVER=dummy "$build/doromoka-sim" --keys tests/mix/greedy_round.keys --trace "$work/round"
echo "== the recorded round: $(grep -o '\["play","File/Sound/money' "$work/round" | wc -l) coin sounds," \
     "at most $(python3 -c '
import json, sys
print(max(sum(c[0] == "play" for c in json.loads(l)["audio"]) for l in open(sys.argv[1])))' "$work/round") sounds in one pass"
for volume in 100 50; do
    echo "== now, at volume $volume %"
    "$render" --volume "$volume" "$work/round"
done
echo "== before the master bus, at volume 100 %"
"$render" --as-before "$work/round"
echo "== one coin, then ten in one pass: now"
"$render" --coins
echo "== the same before the master bus"
"$render" --coins --as-before
echo "== the title's music muted at pass 200 and unmuted at pass 400"
gzip -d -c tests/replays/title_and_opening.trace.gz > "$work/title"
"$render" --mute-at 200 --unmute-at 400 --to 600 "$work/title"
