#!/usr/bin/env bash
# Where the runner reads File/ from: by its own location (here, the source
# tree a build tree's program was built from), whatever the current folder
# holds; from the folder --data or DOROMOKA_DATA names (--data first), used as
# it is. A named folder that does not exist, an empty or repeated --data are
# refused with one line and status 2 before any pass runs; the game refuses
# a missing --data folder the same way, before it opens a window.
#
#   data_folder.sh SIM GAME SOURCE_DIR
set -uo pipefail
sim=$1
game=$2
source_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/pixels.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A File/ with all of the game's data, the title's two pictures painted
# black: read, it shows a dark title.
mkdir "$work/empty" "$work/decoy" "$work/nofile"
cp -r "$source_dir/File" "$work/decoy/File"
for picture in rogo.png chara_back.png; do
    convert "$work/decoy/File/Graph/$picture" -alpha off -fill black -colorize 100 \
        "$work/decoy/File/Graph/$picture" || { echo "cannot paint $picture black"; exit 2; }
done

# Each case: a name, the folder it runs in, DOROMOKA_DATA (- for unset), the
# runner's options, and the title it shows: own (the game's), dark (the
# black pictures'), none (no File/: one line says so).
while IFS='|' read -r name folder data options title; do
    [ -n "$name" ] || continue
    folder=${folder//WORK/$work}
    data=${data//WORK/$work}
    options=${options//WORK/$work}
    environment=(env -u DOROMOKA_DATA)
    [ "$data" = - ] || environment=(env "DOROMOKA_DATA=$data")
    # shellcheck disable=SC2086
    (cd "$folder" && SDL_AUDIODRIVER=dummy "${environment[@]}" "$sim" --frames 5 \
        --shot "5:$work/$name.png" $options 2>"$work/said")
    status=$?
    [ "$status" -eq 0 ] || { fail "$name: status $status: $(cat "$work/said")"; continue; }
    lit=$(count_lit "$work/$name.png")
    case $title in
        own) [ "$lit" -gt 2000 ] || fail "$name: the title lights only $lit pixels"
             [ ! -s "$work/said" ] || fail "$name: it said: $(head -n 3 "$work/said")" ;;
        dark) [ "$lit" -lt 2000 ] || fail "$name: the title lights $lit pixels, not the dark pictures"
              [ ! -s "$work/said" ] || fail "$name: it said: $(head -n 3 "$work/said")" ;;
        none) [ "$lit" -eq 0 ] || fail "$name: $lit pixels lit without File/"
              [ "$(wc -l <"$work/said")" -eq 1 ] && grep -q "no File/ folder" "$work/said" ||
                  fail "$name: not one line naming the missing File/: $(cat "$work/said")" ;;
    esac
done <<'CASES'
from_an_empty_folder|WORK/empty|-||own
from_the_root|/|-||own
from_a_folder_holding_another_File|WORK/decoy|-||own
data_names_the_other_File|WORK/empty|-|--data WORK/decoy|dark
data_dot_names_the_current_folder|WORK/decoy|-|--data .|dark
environment_names_the_other_File|WORK/empty|WORK/decoy||dark
data_wins_over_the_environment|WORK/decoy|WORK/empty|--data=WORK/decoy|dark
an_empty_environment_is_unset|WORK/decoy|||own
a_named_folder_without_File_plays_without_pictures|WORK/empty|-|--data WORK/nofile|none
CASES

# Refusals: one line naming the problem, status 2, nothing run (no trace).
while IFS='|' read -r name data options words; do
    [ -n "$name" ] || continue
    options=${options//WORK/$work}
    words=${words//WORK/$work}
    environment=(env -u DOROMOKA_DATA)
    [ "$data" = - ] || environment=(env "DOROMOKA_DATA=${data//WORK/$work}")
    rm -f "$work/trace"
    # shellcheck disable=SC2086
    "${environment[@]}" "$sim" --frames 5 --trace "$work/trace" $options 2>"$work/said"
    status=$?
    [ "$status" -eq 2 ] || fail "$name: status $status, not 2"
    [ "$(wc -l <"$work/said")" -eq 1 ] && grep -qF -- "$words" "$work/said" ||
        fail "$name: not one line with '$words': $(cat "$work/said")"
    [ ! -s "$work/trace" ] || fail "$name: a pass ran"
done <<'CASES'
a_missing_data_folder|-|--data WORK/missing|--data WORK/missing: no such folder
a_missing_environment_folder|WORK/missing||DOROMOKA_DATA=WORK/missing: no such folder
a_file_as_data_folder|-|--data WORK/decoy/File/Graph/coin.png|no such folder
data_given_twice|-|--data WORK/decoy --data WORK/decoy|'--data' is given more than once
an_empty_data|-|--data=|'--data' needs a value
CASES

# The game: a missing --data folder is refused before any window (there is
# no display here).
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data "$work/missing" --no-settings 2>"$work/said"
status=$?
[ "$status" -eq 2 ] || fail "the game with a missing --data folder: status $status, not 2"
grep -qF -- "--data $work/missing: no such folder" "$work/said" ||
    fail "the game did not name the missing folder: $(cat "$work/said")"

[ "$failures" -eq 0 ] || exit 1
echo "ok: File/ by location, --data, DOROMOKA_DATA"
