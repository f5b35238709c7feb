#!/usr/bin/env bash
# Draws the README's screenshots with the runner, from one key script played
# in both languages: docs/screens/title.png (the title), opening.png and
# en-opening.png (the opening's story up to its last line), round.png and
# en-round.png (a round six seconds before its end: the rich-kid warning,
# the money and the clock), ending.png and en-ending.png (the ending's
# picture and the money taken) and en-bad-ending.png (the bad ending's
# story). tests/sim/readme_screens.sh checks that the committed ones are
# what the runner draws now.
#
#   scripts/readme-screens.sh SIM [FOLDER]   (e.g. build/release/doromoka-sim;
#                                             FOLDER: docs/screens)
set -euo pipefail
sim=$(realpath "$1")
cd "$(dirname "$0")/.."
out=${2:-docs/screens}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The title, the opening's story up to its last line, then a round of
# walking about and punching, and the bad ending.
{
    echo "# seed: 7"
    echo "30"
    echo "1 Z"
    echo "980"
    echo "1 Z"
    for _ in $(seq 52); do  # 103 passes each, 5356 in all: the round takes 5400
        printf '40 RIGHT DOWN\n1 Z\n40 LEFT\n1 Z\n20 UP\n1 Z\n'
    done
    echo "2500"  # no Z in the ending: it would go back to the title
} > "$work/play.keys"

"$sim" --lang en --keys "$work/play.keys" --trace "$work/play.trace"
# Passes by scene, from the trace (pass 0 is start-up).
pass_of() {  # pass_of SCENE first|last
    grep -n "\"scene\":\"$1\"" "$work/play.trace" | sed -n "$([ "$2" = first ] && echo 1p || echo '$p')" |
        cut -d: -f1 | awk '{print $1 - 1}'
}
opening=$(pass_of Opening last)
# The round's last frame holds the end banner (the runner's trace shows its
# wait); 365 frames earlier six seconds are left and the warning is on.
banner=$(grep -m 1 -n '"waits":\[540\]' "$work/play.trace" | cut -d: -f1)
round=$((${banner:-366} - 1 - 365))
ending=$(pass_of Result2 first)
[ -n "$opening" ] && [ -n "$banner" ] && [ -n "$ending" ] || {
    echo "readme-screens.sh: the key script did not reach the bad ending" >&2
    exit 1
}
"$sim" --lang ja --keys "$work/play.keys" \
    --shot "30:$out/title.png" \
    --shot "$opening:$out/opening.png" \
    --shot "$round:$out/round.png" \
    --shot "$((ending + 1590)):$out/ending.png"
"$sim" --lang en --keys "$work/play.keys" \
    --shot "$opening:$out/en-opening.png" \
    --shot "$round:$out/en-round.png" \
    --shot "$((ending + 730)):$out/en-bad-ending.png" \
    --shot "$((ending + 1590)):$out/en-ending.png"
echo "readme-screens.sh: wrote $out/title.png (pass 30), opening.png and en-opening.png ($opening)," \
    "round.png and en-round.png ($round), en-bad-ending.png ($((ending + 730))), ending.png and" \
    "en-ending.png ($((ending + 1590)))"
