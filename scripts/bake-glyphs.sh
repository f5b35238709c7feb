#!/usr/bin/env bash
# Bakes the web page's glyphs, for the game's own language and every
# translation, into data/web/glyphs-LANG.pack (make assets runs it).
#
#   scripts/bake-glyphs.sh BAKE_GLYPHS
set -euo pipefail
bake=$1
cd "$(dirname "$0")/.."
list=$(mktemp)
trap 'rm -f "$list"' EXIT
rm -f data/web/glyphs-*.pack
for language in ja $(cd po && ls -- *.po | sed 's/\.po$//'); do
    python3 tools/bake_glyphs/glyph_sets.py . "$language" >"$list"
    printf '%s: ' "$language"
    "$bake" "$list" "data/web/glyphs-$language.pack"
done
