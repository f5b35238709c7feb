#!/usr/bin/env bash
# With no display to open a window on, the game ends at once with a non-zero
# status and one clear line on standard error.
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$work" SDL_AUDIODRIVER=dummy \
    timeout 60 "$game" 2>"$work/said"
status=$?
lines=$(wc -l <"$work/said")
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [ "$lines" -ne 1 ]; then
    echo "FAIL: status $status, $lines lines on standard error:"
    cat "$work/said"
    exit 1
fi
echo "ok: status $status: $(cat "$work/said")"
