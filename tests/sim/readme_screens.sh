#!/usr/bin/env bash
# The README's screenshots cannot go stale: scripts/readme-screens.sh draws
# them again with the runner, and each must be the committed one under
# docs/screens/, byte for byte (after an intended change of a picture, run
# the script and commit what it wrote).
#
#   readme_screens.sh SIM SOURCE_DIR
set -uo pipefail
sim=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
bash "$source_dir/scripts/readme-screens.sh" "$sim" "$work" >/dev/null ||
    { echo "FAIL: scripts/readme-screens.sh failed"; exit 1; }
drawn=0
for picture in "$work"/*.png; do
    name=$(basename "$picture")
    drawn=$((drawn + 1))
    cmp -s "$picture" "$source_dir/docs/screens/$name" || {
        echo "FAIL: docs/screens/$name is not what the runner draws now (run scripts/readme-screens.sh)"
        failures=$((failures + 1))
    }
done
[ "$drawn" -eq 8 ] || { echo "FAIL: the script drew $drawn pictures, not 8"; failures=$((failures + 1)); }
for committed in "$source_dir"/docs/screens/*.png; do
    [ -e "$work/$(basename "$committed")" ] || {
        echo "FAIL: nothing draws docs/screens/$(basename "$committed")"
        failures=$((failures + 1))
    }
done
[ "$failures" -eq 0 ] && echo "ok: the $drawn pictures of the README are what the runner draws"
exit "$failures"
