#!/usr/bin/env bash
# Breaks asset files in a copy of the data folder and plays a full cycle of
# scenes from it in doromoka-sim: the run must end with status 0, without a
# sanitizer report, pass through every scene and name each broken file in a
# line of its own on standard error. Lines that libraries print there besides
# (libpng, mpg123) are shown as a note.
#
#   broken_assets.sh SIM SOURCE_ROOT KIND WHICH
#
# KIND   missing   the file is not there
#        empty     the file has no bytes
#        truncated a picture is cut off after half its bytes, a sound after
#                  its first 100 (a sound cut after some whole frames is
#                  merely a shorter sound, and plays)
#        random    the file is replaced by as many random bytes
#        corrupt   the file keeps its first 64 bytes (signature and header)
#                  and the rest is random
#        small     a valid 16 x 16 picture in place of a sheet
#        short     a valid picture one pixel narrower than its sheet needs
#        cutchunk  a valid picture cut off inside an ancillary chunk (cHRM)
#                  that comes before the image data
#        svg       a picture replaced by the first bytes of an SVG document
#                  ("<svg"): not a PNG, though picture libraries may guess so
#        fifo      the file is a FIFO (named pipe) that nobody writes to
#        directory the file is an empty directory
#        device    the file is a symbolic link to the device /dev/zero
#        nofolder  there is no File/ folder at all (WHICH is ignored): one
#                  line says so, and nothing else is said
# WHICH  all       every file of the catalogue the kind applies to
#        PATH      that one file, e.g. "File/Graph/coin.png"
set -uo pipefail
sim=$1
source_root=$2
kind=$3
which=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/catalogue.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
if [ "$kind" != nofolder ]; then
    if [ ! -f "$source_root/File/Graph/coin.png" ]; then
        echo "no pictures under $source_root/File (run make assets)"
        exit 1
    fi
    cp -r "$source_root/File" "$work/game/File"
fi

random_bytes() {  # COUNT SEED
    LC_ALL=C awk -v n="$1" -v seed="$2" \
        'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'
}

# break_file PATH SHEET: breaks one file the way KIND says; false when the
# kind does not apply to it.
break_file() {
    local path=$1 sheet=$2
    local file="$work/game/$path"
    local size
    size=$(stat -c %s "$file")
    case $kind in
        missing) rm "$file" ;;
        empty) : >"$file" ;;
        truncated)
            if [[ $path == *.png ]]; then
                truncate -s $((size / 2)) "$file"
            else
                truncate -s 100 "$file"
            fi
            ;;
        random) random_bytes "$size" "$size" >"$file" ;;
        corrupt)
            head -c 64 "$file" >"$work/head"
            random_bytes $((size > 64 ? size - 64 : 0)) "$size" | cat "$work/head" - >"$file"
            ;;
        small | short)
            [ "$sheet" != "-" ] || return 1
            local width=16 height=16
            if [ "$kind" = short ]; then
                width=$((${sheet% *} - 1))
                height=${sheet#* }
            fi
            convert -size "${width}x${height}" xc:'rgba(200,60,40,255)' "PNG32:$file" || exit 1
            ;;
        svg)
            [[ $path == *.png ]] || return 1
            printf '<svg' >"$file"
            ;;
        fifo) rm "$file" && mkfifo "$file" ;;
        directory) rm "$file" && mkdir "$file" ;;
        device) rm "$file" && ln -s /dev/zero "$file" ;;
        cutchunk)
            [[ $path == *.png ]] || return 1
            local shape=${sheet/ /x}
            [ "$sheet" != "-" ] || shape=64x64
            convert -size "$shape" xc:'rgba(200,60,40,255)' "PNG32:$file" || exit 1
            local at
            at=$(grep -obUa cHRM "$file" | head -n 1 | cut -d: -f1)
            [ -n "$at" ] || { echo "no cHRM chunk in the picture ImageMagick made"; exit 2; }
            truncate -s $((at + 20)) "$file"
            ;;
        *)
            echo "unknown kind $kind"
            exit 2
            ;;
    esac
}

broken=()
if [ "$kind" != nofolder ]; then
    for ((i = 0; i < ${#catalogue[@]}; i += 2)); do
        path=${catalogue[i]}
        sheet=${catalogue[i + 1]}
        [ "$which" = all ] || [ "$which" = "$path" ] || continue
        break_file "$path" "$sheet" && broken+=("$path")
    done
    if [ ${#broken[@]} -eq 0 ]; then
        echo "nothing to break: $kind $which"
        exit 2
    fi
fi

# The run is watched: one that floods standard error (a million bytes) or
# gets stuck (its trace does not grow for a minute) is ended.
cycle_keys >"$work/keys"
(cd "$work/game" && exec "$sim" --data . --frames "$cycle_frames" --keys "$work/keys" \
    --trace "$work/trace" 2>"$work/said") &
sim_pid=$!
ended_by=
traced=-1
still=0
while :; do
    stat=$(cat "/proc/$sim_pid/stat" 2>/dev/null) || break
    stat=${stat##*) }
    [ "${stat%% *}" != Z ] || break
    size=$(stat -c %s "$work/trace" 2>/dev/null || echo 0)
    if [ "$size" != "$traced" ]; then
        traced=$size
        still=0
    else
        still=$((still + 1))
    fi
    if [ "$(stat -c %s "$work/said")" -ge 1000000 ]; then
        ended_by="it flooded standard error"
    elif [ $still -ge 600 ]; then
        ended_by="it got stuck: no pass for a minute, after $(wc -l <"$work/trace") trace lines"
    fi
    if [ -n "$ended_by" ]; then
        kill -9 "$sim_pid"
        break
    fi
    sleep 0.1
done
wait "$sim_pid"
status=$?

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
[ -z "$ended_by" ] || fail "doromoka-sim was stopped: $ended_by"
[ "$status" -eq 0 ] || fail "doromoka-sim ended with status $status"
report=$(sanitizer_report "$work/said")
[ -z "$report" ] || fail "sanitizer report: $report"
road=$(scene_road "$work/trace")
case $road in
    "Start Opening Game Result Start" | "Start Opening Game Result2 Start") ;;
    *) fail "the cycle went: $road" ;;
esac
# What the line about a special file calls it.
case $kind in
    fifo) called="FIFO" ;;
    directory) called="is a directory" ;;
    device) called="is a device" ;;
    *) called= ;;
esac
for path in "${broken[@]}"; do
    grep '^doromoka: ' "$work/said" | grep -F -- "$path" | grep -qF -- "$called" ||
        fail "$path is not named on standard error${called:+ as \"$called\"}"
done
if [ "$kind" = nofolder ]; then
    grep -q "no File/ folder" "$work/said" || fail "the missing File/ folder is not named"
    lines=$(wc -l <"$work/said")
    [ "$lines" -eq 1 ] || fail "$lines lines on standard error, not one"
fi
strays=$(grep -v '^doromoka: ' "$work/said" | sort | uniq -c | head -n 5)
[ -z "$strays" ] || printf 'note: lines on standard error not of the game'"'"'s own:\n%s\n' "$strays"

if [ "$failures" -ne 0 ]; then
    echo "standard error was:"
    head -n 60 "$work/said"
    exit 1
fi
echo "ok: $kind $which: ${#broken[@]} broken files, the cycle went $road"
