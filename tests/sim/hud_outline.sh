#!/usr/bin/env bash
# The runner's --hud-outline: the round's clock and money are drawn with a
# dark outline, in a picture that differs from the default one only around
# the HUD's texts, and the game runs exactly as without it (the same trace).
# Without the option the picture is the very file the README shows
# (docs/screens/en-round.png, drawn by scripts/readme-screens.sh from the
# same keys), byte for byte; and the title's picture never changes while it
# waits, so no prompt of the window's ever reaches the runner's pictures.
#
#   hud_outline.sh SIM SOURCE_DIR
set -uo pipefail
sim=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The keys of scripts/readme-screens.sh, up to the pass of en-round.png.
{
    echo "# seed: 7"
    echo "30"
    echo "1 Z"
    echo "980"
    echo "1 Z"
    for _ in $(seq 52); do
        printf '40 RIGHT DOWN\n1 Z\n40 LEFT\n1 Z\n20 UP\n1 Z\n'
    done
} > "$work/play.keys"
pass=6047
"$sim" --lang en --keys "$work/play.keys" --frames "$pass" --shot "$pass:$work/plain.png" \
    --trace "$work/plain.trace" || fail "the runner failed without --hud-outline"
"$sim" --lang en --keys "$work/play.keys" --frames "$pass" --shot "$pass:$work/outlined.png" \
    --trace "$work/outlined.trace" --hud-outline || fail "the runner failed with --hud-outline"
cmp -s "$work/plain.png" "$source_dir/docs/screens/en-round.png" ||
    fail "without --hud-outline the picture is not docs/screens/en-round.png"
cmp -s "$work/plain.trace" "$work/outlined.trace" || fail "--hud-outline changes the trace"

# Pixels that differ, in the whole picture and outside the HUD's corners
# (the clock and money at the top right, the warning at the top left).
changed() {  # changed [GEOMETRY]
    local crop=()
    [ $# -gt 0 ] && crop=(-crop "$1" +repage)
    convert -precision 16 "$work/plain.png" "$work/outlined.png" -compose difference -composite \
        "${crop[@]}" -threshold 0 -format '%[fx:round(mean*w*h)]\n' info:
}
all=$(changed)
[ "$all" -gt 300 ] || fail "the outline changes only $all pixels"
below=$(changed 640x380+0+100)
[ "$below" -eq 0 ] || fail "the outline changes $below pixels below the HUD"
# Dark pixels around the clock's digits (550, 0).
dark() {
    convert -precision 16 "$1" -crop 90x26+548+0 +repage -colorspace Gray \
        -threshold 8% -negate -format '%[fx:round(mean*w*h)]\n' info:
}
[ "$(dark "$work/outlined.png")" -gt "$(dark "$work/plain.png")" ] ||
    fail "no dark outline around the clock"

# The title waiting 20 seconds looks as it did at first.
"$sim" --frames 1200 --shot "2:$work/title-a.png" --shot "1200:$work/title-b.png" ||
    fail "the runner failed at the title"
cmp -s "$work/title-a.png" "$work/title-b.png" || fail "the title's picture changes while it waits"

[ "$failures" -eq 0 ] && echo "ok: --hud-outline outlines the HUD ($all pixels), the default picture and the trace stay"
exit "$failures"
