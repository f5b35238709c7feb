#!/usr/bin/env bash
# The Windows runner under Wine against the Linux runner: every recorded key
# script under tests/replays/ gives the same trace, line for line, and the
# same --shot pictures, pixel for pixel; the copy unpacked from the zip (into
# a folder named in Japanese, as a player's own folders may be) finds File/
# and its translations beside it and draws the same; with no File/ anywhere the Windows
# runner names it in one line and plays on.
#   wine_runner_test.sh LINUX_SIM WINDOWS_SIM_EXE ZIP
# Wine runs in a throwaway prefix in a temporary folder, booted once.
set -uo pipefail
linux_sim=$1
windows_sim=$2
zip=$3
here=$(cd "$(dirname "$0")" && pwd)
replays="$here/../replays"

# No window is opened: Wine needs no display.
unset DISPLAY
source "$here/wine_prefix.sh" "$windows_sim"
booted=$(date +%s.%N)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Pixels of two PNG files: the number that differ (ImageMagick).
differing_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1
}

for keys in "$replays"/*.keys; do
    name=$(basename "$keys" .keys)
    failed_before=$failures
    read -r _ _ frames _ seed < "$keys"
    # Shots a third, two thirds and all of the way through.
    passes=("$((frames / 3))" "$((2 * frames / 3))" "$frames")
    linux_args=() windows_args=()
    for pass in "${passes[@]}"; do
        linux_args+=(--shot "$pass:$work/$name-linux-$pass.png")
        windows_args+=(--shot "$pass:$work/$name-windows-$pass.png")
    done
    SDL_AUDIODRIVER=dummy "$linux_sim" --frames "$frames" --seed "$seed" --keys "$keys" \
        --trace "$work/$name-linux.trace" "${linux_args[@]}" || fail "$name: the Linux runner failed"
    "$wine" "$windows_sim" --frames "$frames" --seed "$seed" --keys "$keys" \
        --trace "$work/$name-windows.trace" "${windows_args[@]}" 2>"$work/$name-windows.err" ||
        fail "$name: the Windows runner failed: $(head -c 400 "$work/$name-windows.err")"
    if ! cmp -s "$work/$name-linux.trace" "$work/$name-windows.trace"; then
        fail "$name: the traces differ: $(python3 "$replays/trace_diff.py" \
            "$work/$name-linux.trace" "$work/$name-windows.trace" 2>&1 | head -c 400)"
        continue
    fi
    for pass in "${passes[@]}"; do
        differ=$(differing_pixels "$work/$name-linux-$pass.png" "$work/$name-windows-$pass.png")
        if [ "$differ" != "0" ]; then
            fail "$name: the picture of pass $pass differs ($differ pixels)"
        fi
    done
    if [ "$failures" -eq "$failed_before" ]; then
        echo "$name: $frames passes, the same trace and ${#passes[@]} pictures"
    fi
done

# The copy to hand out, unpacked where no build tree is: its File/, fonts
# and translations beside it, the title in English as on Linux.
mkdir -p "$work/ダウンロード"
if ! unzip -q "$zip" -d "$work/ダウンロード"; then
    fail "cannot unpack $zip"
else
    unpacked=$(find "$work/ダウンロード" -name doromoka-sim.exe | head -n 1)
    SDL_AUDIODRIVER=dummy "$linux_sim" --frames 60 --lang en --shot "60:$work/en-linux.png" ||
        fail "the Linux runner failed in English"
    (cd "$work" && "$wine" "$unpacked" --frames 60 --lang en --shot "60:$work/ダウンロード/en-windows.png") \
        2>"$work/unpacked.err" || fail "the unpacked runner failed: $(head -c 400 "$work/unpacked.err")"
    if [ -s "$work/unpacked.err" ]; then
        fail "the unpacked runner said: $(head -c 400 "$work/unpacked.err")"
    fi
    differ=$(differing_pixels "$work/en-linux.png" "$work/ダウンロード/en-windows.png")
    if [ "$differ" != "0" ]; then
        fail "the unpacked runner's English title differs ($differ pixels)"
    else
        echo "unpacked from $(basename "$zip"): the same English title"
    fi
fi

# An unpacked copy without File/ beside it: one line names it, and the run
# plays on without pictures.
mkdir -p "$work/alone"
cp -r "$windows_sim" "$(dirname "$windows_sim")/fonts" "$work/alone/"
(cd "$work/alone" && "$wine" "$work/alone/$(basename "$windows_sim")" --frames 30 \
    --trace "$work/alone.trace") 2>"$work/alone.err"
status=$?
lines=$(wc -l < "$work/alone.err")
if [ "$status" -ne 0 ] || [ "$lines" -ne 1 ] || ! grep -q "no File/ folder" "$work/alone.err" ||
   [ "$(wc -l < "$work/alone.trace")" -ne 31 ]; then
    fail "without File/: status $status, $lines lines: $(head -c 400 "$work/alone.err")"
else
    echo "without File/: $(cat "$work/alone.err")"
fi

awk -v boot="$boot_seconds" -v booted="$booted" -v end="$(date +%s.%N)" \
    'BEGIN { printf "Wine: booted in %s s, the runs took %.1f s\n", boot, end - booted }'
if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "PASS"
