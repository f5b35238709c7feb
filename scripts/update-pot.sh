#!/usr/bin/env bash
# Gathers every text the game shows (marked with Tr or N_ in the sources)
# into po/doromoka.pot, and merges it into every po/LANG.po; a translator
# then fills in the new or changed messages (msgfmt --check po/LANG.po).
#
#   scripts/update-pot.sh           rewrite po/doromoka.pot and merge the .po files
#   scripts/update-pot.sh --to FILE only write the template to FILE (for the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
out=po/doromoka.pot
[ "${1:-}" = "--to" ] && out=$2

git ls-files -- 'app/*.cpp' 'common/*.cpp' 'game/*.cpp' 'program/*.cpp' 'replay/*.cpp' 'story/*.cpp' 2>/dev/null | sort > "${out}.files" ||
    find app common game program replay story -name '*.cpp' | sort > "${out}.files"
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --keyword=N_ \
    --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
    --package-name=doromoka --package-version="$(sed -n 's/^project(doromoka VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
    --msgid-bugs-address=doromoka@localhost --files-from="${out}.files" --output="$out"
rm -f "${out}.files"
# Nothing that changes from one run to the next.
sed -i '/^"POT-Creation-Date:/d' "$out"

shopt -s nullglob
if [ "${1:-}" != "--to" ]; then
    for po in po/*.po; do
        msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" "$out"
    done
fi
