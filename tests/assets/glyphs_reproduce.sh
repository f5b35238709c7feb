#!/usr/bin/env bash
# Bakes the glyphs of the game's texts afresh and compares the pack with the
# committed one, byte for byte: a text changed without `make assets`, or a
# desktop whose fonts draw otherwise, shows up here.
#
#   glyphs_reproduce.sh BAKE_GLYPHS SOURCE_ROOT
set -uo pipefail
bake=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$root/tools/bake_glyphs/glyph_sets.py" "$root" >"$work/list" ||
    { echo "FAIL: glyph_sets.py failed"; exit 1; }
"$bake" "$work/list" "$work/glyphs.pack" >"$work/said" 2>&1 ||
    { echo "FAIL: bake_glyphs failed:"; cat "$work/said"; exit 1; }
cat "$work/said"
if ! cmp "$work/glyphs.pack" "$root/data/web/glyphs.pack"; then
    echo "FAIL: the baked glyphs differ from data/web/glyphs.pack (run make assets)"
    exit 1
fi
echo "ok"
