#!/usr/bin/env bash
# Measures the game's window on virtual displays (Xvfb) and prints figures:
#
#  1. CPU of the game plus the X server, as a share of one core, while a
#     round plays with the hero walking: in a 640x480 and a 1280x960 window
#     and in fullscreen on a 1920x1080 screen, for each renderer SDL offers
#     and for the default, each beside bench/display/bare_present (the same
#     window only clearing and presenting its picture) at the same size, and
#     beside the game as built from an earlier commit.
#  2. Key-to-screen delay: Z pressed through XTEST and the time until the
#     window's pixels answer, for this build and the earlier one, taken in
#     turns: in the round, where the punch flashes in the frame that reads
#     Z; on the still title, where the opening shows a frame later (its
#     font and glyphs are made ready at start-up, so that frame is as short
#     as any other); and in bench/display/key_probe, the bare frame
#     loop through each build's kit, showing a picture while Z is down.
#
#   scripts/measure-display.sh BEFORE_COMMIT
#
# BEFORE_COMMIT is the build to compare with, e.g. 4e41607, the last that
# presented through the window's surface and waited before presenting.
#
# Builds a release build of the work tree in build/measure and one of
# BEFORE_COMMIT in build/measure-before. Takes about ten minutes; the figures
# on a shared machine move by a few points from run to run.
# PARTS="cpu" or "delay" runs only one of the two; RENDERERS="..." limits
# the renderers measured (default, software, opengl, opengles2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ "${1:-}" != "--inside" ]; then
    if [ $# -ne 1 ]; then
        echo "usage: measure-display.sh BEFORE_COMMIT" >&2
        exit 2
    fi
    before=$1
    echo "== building this tree and $(git rev-parse --short "$before")"
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B build/measure -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_TESTS=OFF \
        -DDOROMOKA_BENCHMARKS=ON -DDOROMOKA_ASSETGEN=OFF "${launcher[@]}" >/dev/null
    cmake --build build/measure -j2 --target doromoka bare_present key_to_screen key_probe >/dev/null
    # Afresh each time: the extracted files carry the commit's dates, which
    # would not look newer than objects built from another commit.
    rm -rf build/measure-before
    mkdir -p build/measure-before/src
    git archive "$before" | tar -x -C build/measure-before/src
    cmake -S build/measure-before/src -B build/measure-before/build -DCMAKE_BUILD_TYPE=Release \
        -DDOROMOKA_TESTS=OFF -DDOROMOKA_ASSETGEN=OFF "${launcher[@]}" >/dev/null
    cmake --build build/measure-before/build -j2 --target doromoka >/dev/null
    before_game=$(find build/measure-before/build -maxdepth 3 -type f -name doromoka -perm -u+x | head -n 1)
    # The probe through the earlier kit.
    cmake --build build/measure-before/build -j2 --target doromoka_kit >/dev/null
    # shellcheck disable=SC2046
    c++ -std=c++20 -O2 -I build/measure-before/src bench/display/key_probe.cpp \
        build/measure-before/build/libdoromoka_kit.a \
        $(pkg-config --libs sdl2 SDL2_mixer SDL2_ttf fontconfig libpng) \
        -o build/measure-before/key_probe
    export AFTER_GAME=$root/build/measure/doromoka
    export BEFORE_GAME=$root/$before_game
    export BARE=$root/build/measure/bench/display/bare_present
    export KEY_TO_SCREEN=$root/build/measure/bench/display/key_to_screen
    export AFTER_PROBE=$root/build/measure/bench/display/key_probe
    export BEFORE_PROBE=$root/build/measure-before/key_probe
    for part in ${PARTS:-cpu delay}; do
        case $part in
            cpu) XVFB_SCREEN=1920x1080 XVFB_WM=openbox scripts/with-xvfb.sh "$0" --inside cpu ;;
            delay) XVFB_SCREEN=1024x768 scripts/with-xvfb.sh "$0" --inside delay ;;
        esac
    done
    exit 0
fi

seconds=6
hz=$(getconf CLK_TCK)
log=$(mktemp)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap 'cleanup; rm -f "$log"' EXIT

# CPU ticks (user + system) a process has used.
ticks() {
    local stat
    stat=$(cat "/proc/$1/stat")
    stat=${stat##*) }
    awk '{print $12 + $13}' <<<"$stat"
}
window_of() {
    local window=
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    [ -n "$window" ] && echo "$window"
}
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
# launch COMMAND...: starts a program and waits for its window; sets
# $started and $window.
launch() {
    SDL_AUDIODRIVER=dummy "$@" 2>"$log" &
    started=$!
    pids+=("$started")
    window=$(window_of "$started") && return 0
    stop "$started"
    echo "no window for $*:" >&2
    cat "$log" >&2
    return 1
}
# share PID: percent of a core used by PID and by the X server over $seconds.
share() {
    local game0 x0 game1 x1 t0 t1
    t0=$(date +%s.%N)
    game0=$(ticks "$1")
    x0=$(ticks "$XVFB_PID")
    sleep "$seconds"
    game1=$(ticks "$1")
    x1=$(ticks "$XVFB_PID")
    t1=$(date +%s.%N)
    awk -v g=$((game1 - game0)) -v x=$((x1 - x0)) -v hz="$hz" -v t="$(echo "$t1 - $t0" | bc)" \
        'BEGIN { printf "%5.1f%% (%4.1f + %4.1f)", 100 * (g + x) / hz / t, 100 * g / hz / t, 100 * x / hz / t }'
}
# walk: the hero walks around the field until killed, the keys pressed by
# one xdotool, so that starting it does not load the X server each step.
walk() {
    local steps=()
    for _ in $(seq 20); do
        for key in Right Down Left Up; do
            steps+=(keydown "$key" sleep 0.6 keyup "$key")
        done
    done
    exec xdotool "${steps[@]}"
}
# size_window WINDOW SIZE: gives an earlier build's window the size the
# options give this one (it had no options).
size_window() {
    case $2 in
        640x480) ;;
        1280x960) xdotool windowsize --sync "$1" 1280 960 ;;
        fullscreen) xdotool windowmove "$1" 0 0 windowsize --sync "$1" 1920 1080 ;;
    esac
}
options_for() {
    case $1 in
        640x480) echo --scale 1 ;;
        1280x960) echo --scale 2 ;;
        fullscreen) echo --fullscreen ;;
    esac
}

# round GAME SIZE [before]: the CPU share while a round plays.
round() {
    local game=$1 size=$2 walker
    if [ "${3:-}" = before ]; then
        launch "$game"
    else
        # shellcheck disable=SC2046
        launch "$game" $(options_for "$size")
    fi
    local pid=$started
    [ "${3:-}" = before ] && size_window "$window" "$size"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sleep 1.5
    xdotool key z
    sleep 1
    xdotool key z
    sleep 1
    walk &
    walker=$!
    sleep 1
    share "$pid"
    kill "$walker"
    wait "$walker" 2>/dev/null || true
    xdotool keyup Right Down Left Up
    stop "$pid"
}
bare() {
    # shellcheck disable=SC2046
    launch "$BARE" $(options_for "$1")
    local pid=$started
    sleep 1.5
    share "$pid"
    stop "$pid"
}

if [ "$2" = cpu ]; then
    echo
    echo "== CPU, % of one core: total (game + X server), ${seconds} s of a round with the hero walking"
    printf '%-12s %-10s %-26s %-26s %s\n' size renderer bare "round" "round / bare"
    for size in 640x480 1280x960 fullscreen; do
        for renderer in ${RENDERERS:-default software opengl opengles2}; do
            if [ "$renderer" = default ]; then
                unset SDL_RENDER_DRIVER
            else
                export SDL_RENDER_DRIVER=$renderer
            fi
            b=$(bare "$size")
            r=$(round "$AFTER_GAME" "$size")
            ratio=$(awk -v r="${r%%%*}" -v b="${b%%%*}" 'BEGIN { printf "%.2f", r / b }')
            printf '%-12s %-10s %-26s %-26s %s\n' "$size" "$renderer" "$b" "$r" "$ratio"
        done
        unset SDL_RENDER_DRIVER
        r=$(round "$BEFORE_GAME" "$size" before)
        printf '%-12s %-10s %-26s %-26s\n' "$size" "(before)" "" "$r"
    done
    echo "(before: the earlier build, without options, its window resized by xdotool; for"
    echo " fullscreen to 1920x1080 at the screen's corner)"
fi

# hold KEY: down for a tenth of a second, long enough for a frame to see it.
hold() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}
# to_round: from the title through the story to the round.
to_round() {
    xdotool windowfocus --sync "$window"
    hold z
    sleep 1.5
    hold z
    sleep 2
}

# delays NAME RUNS SETUP AREA BEFORE_COMMAND AFTER_COMMAND: RUNS key-to-screen
# delays of Z in AREA of the window (WxH+X+Y, or "" for all of it) after
# SETUP, each program started afresh for every press, the two in turns.
delays() {
    local name=$1 runs=$2 setup=$3 area=$4 build pid
    local -A command=([before]=$5 [after]=$6)
    for build in before after; do : >"$work/$build"; done
    for _ in $(seq "$runs"); do
        for build in before after; do
            # shellcheck disable=SC2086
            launch ${command[$build]}
            pid=$started
            sleep 1
            $setup
            # shellcheck disable=SC2086
            "$KEY_TO_SCREEN" "$window" z $area >>"$work/$build" || true
            stop "$pid"
        done
    done
    for build in before after; do
        sort -n "$work/$build" | awk -v b="$build" -v n="$name" '
            { v[NR] = $1; s += $1 }
            END { printf "%-24s %-7s n=%-3d mean %6.1f  median %6.1f  min %6.1f  max %6.1f\n", n, b, NR, s / NR, v[int((NR + 1) / 2)], v[1], v[NR] }'
    done
}

if [ "$2" = delay ]; then
    work=$(mktemp -d)
    echo
    echo "== Key-to-screen delay, ms: Z through XTEST until the 640x480 window's pixels change"
    # Each watches a small area, so that reading the pixels over and over
    # does not keep the X server from the game's presents: the punch's flash
    # on the grass below the hero where the round starts, the logo's middle
    # on the title, the middle of the probe's picture.
    delays "game, Z punch in round" 25 to_round 40x24+80+150 "$BEFORE_GAME" "$AFTER_GAME --scale 1"
    delays "game, Z on still title" 15 : 40x24+300+148 "$BEFORE_GAME" "$AFTER_GAME --scale 1"
    delays "bare loop (key_probe)" 25 : 40x24+300+228 "$BEFORE_PROBE" "$AFTER_PROBE"
    rm -rf "$work"
fi
