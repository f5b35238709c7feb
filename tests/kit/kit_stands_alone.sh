#!/usr/bin/env bash
# The kit stands on its own: nothing under kit/ includes a header of the
# game (app/, scene/, game/, story/), so that any program can sit on it.
#
#   kit_stands_alone.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
[ -d "$source_dir/kit" ] || { echo "FAIL: no kit/ under $source_dir"; exit 1; }
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](app|scene|game|story)/' \
            "$source_dir/kit" --include='*.h' --include='*.cpp' --include='*.c' --include='*.hpp')
if [ -n "$found" ]; then
    echo "FAIL: the kit includes the game's headers:"
    echo "$found"
    exit 1
fi
echo "PASS: nothing under kit/ includes app/, scene/, game/ or story/"
