#!/usr/bin/env bash
# Bakes the glyphs of the game's texts afresh, for the game's own language
# and every translation, and compares each pack with the committed one, byte
# for byte: a text changed without `make assets`, or a desktop whose fonts
# draw otherwise, shows up here.
#
#   glyphs_reproduce.sh BAKE_GLYPHS SOURCE_ROOT
set -uo pipefail
bake=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

languages="ja $(cd "$root/po" && ls -- *.po | sed 's/\.po$//')"
status=0
for language in $languages; do
    python3 "$root/tools/bake_glyphs/glyph_sets.py" "$root" "$language" >"$work/$language.list" ||
        { echo "FAIL: glyph_sets.py failed for $language"; exit 1; }
    "$bake" "$work/$language.list" "$work/glyphs-$language.pack" >"$work/said" 2>&1 ||
        { echo "FAIL: bake_glyphs failed for $language:"; cat "$work/said"; exit 1; }
    echo "$language: $(cat "$work/said")"
    if ! cmp "$work/glyphs-$language.pack" "$root/data/web/glyphs-$language.pack"; then
        echo "FAIL: the baked glyphs differ from data/web/glyphs-$language.pack (run make assets)"
        status=1
    fi
done
# No pack is left over from a language that is gone.
for pack in "$root"/data/web/glyphs-*.pack; do
    language=$(basename "$pack" .pack)
    language=${language#glyphs-}
    [[ " $languages " == *" $language "* ]] || { echo "FAIL: $pack has no language"; status=1; }
done
[ "$status" -eq 0 ] && echo "ok"
exit "$status"
