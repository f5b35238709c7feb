#!/usr/bin/env bash
# Assets within the file size limits that would decode to gigabytes: every
# picture of the data folder replaced by one whose header declares a huge
# picture (or one at the largest size decoded), every sound by 15 MB of
# valid silent 8 kbps MP3 frames (hours of sound). Start-up and a pass of
# doromoka-sim must end with status 0, name every refused or cut file in a
# line of its own, and stay within a memory ceiling. The time taken is
# printed, not judged.
#
#   hostile_assets.sh SIM SOURCE_ROOT
set -uo pipefail
sim=$1
source_root=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/catalogue.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# The sanitizer keeps freed memory aside (256 MiB by default), which would
# count against the ceiling; the program's own use is what is measured.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
ceiling_kib=$((500 * 1024))
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# make_files KIND: the hostile pictures and sound in $work/made.
make_files() {
    python3 - "$work/made" "$1" <<'EOF'
import struct, sys, zlib, os
folder, kind = sys.argv[1], sys.argv[2]
os.makedirs(folder, exist_ok=True)

def chunk(name, data):
    body = name + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

def png(width, height, rows):
    # RGBA, 8 bits; `rows` rows of image data (the rest is missing).
    row = b'\0' + b'\0' * (4 * width)
    data = zlib.compress(row * rows, 9)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', data) + chunk(b'IEND', b''))

if kind == 'huge':
    picture = png(16384, 16384, 1)  # about 130 bytes
else:
    picture = png(2048, 512, 512)  # the largest picture decoded
open(os.path.join(folder, 'picture.png'), 'wb').write(picture)

# MPEG-2.5 Layer III, 8 kbps, 8 kHz, mono: a 72-byte frame of silence plays
# 72 ms. After an ID3v2 tag, so that it is taken for an MP3 file.
frame = bytes([0xFF, 0xE3, 0x18, 0xC0]) + bytes(68)
id3 = b'ID3\x03\x00\x00\x00\x00\x00\x00'
count = 15 * 1024 * 1024 // len(frame)
open(os.path.join(folder, 'sound.mp3'), 'wb').write(id3 + frame * count)
EOF
}

# A case: kind of pictures | what each picture's line says ("" : none).
while IFS='|' read -r kind picture_says; do
    rm -rf "$work/game" "$work/made"
    mkdir -p "$work/game"
    cp -r "$source_root/File" "$work/game/File"
    make_files "$kind" || { fail "$kind: cannot make the files"; continue; }
    for ((i = 0; i < ${#catalogue[@]}; i += 2)); do
        path=${catalogue[i]}
        if [[ $path == *.png ]]; then
            ln -f "$work/made/picture.png" "$work/game/$path"
        else
            ln -f "$work/made/sound.mp3" "$work/game/$path"
        fi
    done
    (cd "$work/game" && exec timeout 300 /usr/bin/time -f '%e %M' -o "$work/measured" \
        "$sim" --data . --frames 1 --trace "$work/trace" 2>"$work/said")
    status=$?
    read -r seconds kib <"$work/measured"
    echo "$kind: start-up and a pass in $seconds s, at most $((kib / 1024)) MiB"
    [ "$status" -eq 0 ] || fail "$kind: status $status: $(head -c 600 "$work/said")"
    [ "$kib" -le "$ceiling_kib" ] || fail "$kind: took $((kib / 1024)) MiB"
    for ((i = 0; i < ${#catalogue[@]}; i += 2)); do
        path=${catalogue[i]}
        if [[ $path == *.png ]]; then
            says=$picture_says
        else
            says="plays longer than 60 seconds; only its first 60 are played"
        fi
        [ -n "$says" ] || continue
        # A file loaded twice (as a picture and as a sheet) is named twice.
        [ "$(grep -cF -- "$path" "$work/said")" -ge 1 ] &&
            [ "$(grep -F -- "$path" "$work/said" | grep -cvF -- "$says")" -eq 0 ] ||
            fail "$kind: $path is not named with '$says' alone"
    done
    if [ -z "$picture_says" ] && grep -q '\.png' "$work/said"; then
        fail "$kind: a picture at the largest size was refused: $(grep '\.png' "$work/said")"
    fi
done <<'CASES'
huge|picture size out of range (16384 x 16384
largest|
CASES
[ "$failures" -eq 0 ] && echo "ok"
exit $failures
