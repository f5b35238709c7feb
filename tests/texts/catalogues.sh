#!/usr/bin/env bash
# The catalogues: po/doromoka.pot holds every text the sources mark (run
# scripts/update-pot.sh after changing one), and every po/LANG.po passes
# msgfmt --check and translates every message of it, none left empty or
# fuzzy.
#
#   catalogues.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cd "$source_dir"

bash scripts/update-pot.sh --to "$work/fresh.pot" ||
    fail "xgettext could not gather the texts"
if ! diff -u po/doromoka.pot "$work/fresh.pot" > "$work/pot.diff"; then
    fail "po/doromoka.pot is not up to date with the sources (run scripts/update-pot.sh):"
    head -n 40 "$work/pot.diff"
fi

shopt -s nullglob
pos=(po/*.po)
[ ${#pos[@]} -gt 0 ] || fail "no translation in po/"
[ -e po/en.po ] || fail "no English translation (po/en.po)"
for po in "${pos[@]}"; do
    msgfmt --check --output-file=/dev/null "$po" 2> "$work/said" ||
        fail "$po does not pass msgfmt --check: $(cat "$work/said")"
    msgcmp "$po" po/doromoka.pot 2> "$work/said" ||
        fail "$po lacks messages of po/doromoka.pot: $(head -n 5 "$work/said")"
    untranslated=$(msgattrib --untranslated --no-obsolete "$po" | grep -c '^msgid ' || true)
    fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$po" | grep -c '^msgid ' || true)
    # The header, when there is anything else at all, counts once.
    [ "$untranslated" -le 1 ] || fail "$po leaves $((untranslated - 1)) messages untranslated"
    [ "$fuzzy" -le 1 ] || fail "$po has $((fuzzy - 1)) fuzzy messages"
done
[ "$failures" -eq 0 ] && echo "ok: ${#pos[@]} catalogues, every message translated"
exit "$failures"
