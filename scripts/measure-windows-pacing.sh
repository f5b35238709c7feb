#!/usr/bin/env bash
# Measures the pacing of the Windows game's window under Wine on a virtual
# display (Xvfb) and prints figures: the pictures (one a pass) per second
# over SECONDS and the spread of the times between them, on the title, for
# RUNS starts of the game.
#
#   scripts/measure-windows-pacing.sh [DOROMOKA_EXE]
#
# DOROMOKA_EXE defaults to build/windows-build/doromoka.exe (make windows).
# MEASURE_SECONDS (default 10) and RUNS (default 2) change the measure. A throwaway
# Wine prefix is booted once. On a shared machine the figures move a little
# from run to run.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != "--inside" ]; then
    exec "$root/scripts/with-xvfb.sh" "$0" --inside "$(realpath "${1:-$root/build/windows-build/doromoka.exe}")"
fi
game=$2
source "$root/tests/windows/wine_prefix.sh" "$game"
seconds=${MEASURE_SECONDS:-10}
runs=${RUNS:-2}
echo "== $game under $("$wine" --version), ${seconds} s on the title, $runs runs (Wine prefix booted in ${boot_seconds} s)"
for run in $(seq "$runs"); do
    "$wine" "$game" 2>"$work/game.err" &
    pid=$!
    window=
    for _ in $(seq 60); do
        window=$(xdotool search --onlyvisible --name 'ドロモカ' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.5
    done
    if [ -z "$window" ]; then
        echo "no window came: $(head -c 400 "$work/game.err")"
        exit 1
    fi
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 3  # past the start and the title's coming in
    echo "-- run $run"
    python3 "$root/scripts/picture_times.py" "$window" "$seconds"
    wineserver -k 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
done
