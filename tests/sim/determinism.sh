#!/usr/bin/env bash
# The same seed and key script give the same trace, byte for byte; another
# seed gives another round.
set -euo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/keys" <<'KEYS'
# into the game, then walk and punch about
2
1 Z
2
1 Z
40 RIGHT DOWN
1 Z
10
36 Z
30 LEFT
1 Z
KEYS

SDL_AUDIODRIVER=dummy "$sim" --frames 400 --seed 7 --keys "$work/keys" --trace "$work/a"
SDL_AUDIODRIVER=dummy "$sim" --frames 400 --seed 7 --keys - --trace "$work/b" < "$work/keys"
SDL_AUDIODRIVER=dummy "$sim" --frames 400 --seed 8 --keys "$work/keys" --trace "$work/c"

[ "$(wc -l < "$work/a")" -eq 401 ] || { echo "expected 401 trace lines"; exit 1; }
cmp "$work/a" "$work/b"
if cmp -s "$work/a" "$work/c"; then
    echo "seeds 7 and 8 gave the same trace"
    exit 1
fi
grep -q '"scene":"Game"' "$work/a" || { echo "the round never started"; exit 1; }
