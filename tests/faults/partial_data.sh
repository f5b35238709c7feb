#!/usr/bin/env bash
# A File/ folder in the current directory that lacks the game's data (empty,
# or with only some of it) does not hide the data beside the executable: the
# game plays from there, names no file and says nothing. A copy of
# doromoka-sim is run from a folder that holds the data beside it.
#
#   partial_data.sh SIM SOURCE_ROOT
set -uo pipefail
sim=$1
source_root=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -f "$source_root/File/Graph/coin.png" ]; then
    echo "no pictures under $source_root/File (run make assets)"
    exit 1
fi
mkdir "$work/bin"
cp "$sim" "$work/bin/doromoka-sim"
cp -r "$source_root/File" "$work/bin/File"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# What the current directory's File/ holds in each case.
make_empty() { mkdir -p File; }
make_folders_only() { mkdir -p File/Graph File/Sound/BGM; }
make_some_pictures() {
    mkdir -p File/Graph File/Sound
    cp "$source_root/File/Graph/rogo.png" "$source_root/File/Graph/end.png" File/Graph/ &&
        cp "$source_root/File/Sound/attack.mp3" File/Sound/
}
for layout in empty folders_only some_pictures; do
    here="$work/$layout"
    mkdir "$here"
    (cd "$here" && "make_$layout") || { echo "cannot lay out $layout"; exit 2; }
    (cd "$here" && exec "$work/bin/doromoka-sim" --frames 3 --trace "$work/trace" 2>"$work/said")
    status=$?
    [ "$status" -eq 0 ] || fail "$layout: doromoka-sim ended with status $status"
    [ ! -s "$work/said" ] || fail "$layout: it said: $(head -n 3 "$work/said")"
    head -n 1 "$work/trace" | grep -qF '["play","File/Sound/BGM/RezededeTitle.mp3",3]' ||
        fail "$layout: the title music did not play: $(head -n 1 "$work/trace")"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "ok: an empty or partial File/ here does not hide the data beside the executable"
