#!/usr/bin/env bash
# The game reads its pictures by its own location, never from the current
# folder: installed into a fresh prefix and started from an empty folder, and
# from a folder whose File/ holds a black title logo and character art, it
# shows its own title; the build tree's game started from / shows its title
# too. (That --data and DOROMOKA_DATA do read such a folder is the runner's
# test, tests/sim/data_folder.sh.)
#
#   data_folder.sh GAME CLOSE_WINDOW BUILD_DIR SOURCE_DIR SHOT_FOLDER
#   (run under scripts/with-xvfb.sh)
set -uo pipefail
game=$1
close_window=$2
build=$3
source_dir=$4
shots=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"

cmake --install "$build" --prefix "$work/prefix" >"$work/installed" 2>&1 ||
    { cat "$work/installed"; fail "cannot install into a fresh prefix"; }
installed=$work/prefix/bin/doromoka

mkdir "$work/empty" "$work/decoy"
# A File/ the old search (the current folder first) would have taken for the
# game's data: all of it, with the title's two pictures painted black.
cp -r "$source_dir/File" "$work/decoy/File"
for picture in rogo.png chara_back.png; do
    convert "$work/decoy/File/Graph/$picture" -alpha off -fill black -colorize 100 \
        "$work/decoy/File/Graph/$picture" || fail "cannot paint $picture black"
done

# case_ NAME FOLDER CHECK PROGRAM: PROGRAM started in FOLDER shows a title
# that passes CHECK, says nothing, and closes with status 0.
case_() {
    local name=$1 folder=$2 check=$3
    shift 3
    (cd "$folder" && HOME="$work/home" SDL_AUDIODRIVER=dummy exec "$@" --lang ja 2>"$work/said") &
    game_pid=$!
    await_window
    await "$name" "$check"
    "$close_window" "$window" || fail "$name: cannot ask the window to close"
    ends_with_status_0 5 "$name: its window was closed"
    [ ! -s "$work/said" ] || fail "$name: the game said something"
    echo "ok: $name"
}
case_ installed_from_an_empty_folder "$work/empty" title_shows "$installed"
case_ installed_from_a_folder_with_another_File "$work/decoy" title_shows "$installed"
case_ build_tree_from_the_root "/" title_shows "$game"
