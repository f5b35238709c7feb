#!/usr/bin/env bash
# The game's window on a 1920x1080 screen with a window manager: it opens at
# 1280x960, the largest whole multiple of 640x480 that fits; F11 and
# Alt+Enter take it to fullscreen, the picture centred between black bars,
# and back; F10 shows whole multiples only; odd window sizes keep the
# picture whole and undistorted; --fullscreen --pixel-perfect start that
# way; the software and the OpenGL renderer show the same pixels. The game
# says nothing on standard error and ends with status 0. A renderer that
# SDL_RENDER_DRIVER names but SDL has not gets one line, and the game plays.
#
#   display.sh GAME CLOSE_WINDOW SHOT_FOLDER
#   (run under XVFB_SCREEN=1920x1080 XVFB_WM=openbox scripts/with-xvfb.sh)
set -uo pipefail
game=$1
close_window=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pixels.sh"
source "$here/game_window.sh"

screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
[ "$screen" = "1920x1080" ] || fail "the screen is $screen, not 1920x1080"

# start [ENV=VALUE]... -- [OPTION]...: starts the game, waits for its window.
start() {
    local envs=()
    while [ "$1" != -- ]; do
        envs+=("$1")
        shift
    done
    shift
    env -u XDG_CONFIG_HOME HOME="$work/home" SDL_AUDIODRIVER=dummy "${envs[@]}" "$game" "$@" \
        2>"$work/said" &
    game_pid=$!
    await_window
    xdotool windowactivate --sync "$window" 2>/dev/null
    sleep 0.5
}

# finish: closes the window; the game must end with status 0, silently.
finish() {
    "$close_window" "$window" || fail "could not ask the window to close"
    ends_with_status_0 5 "its window was closed"
    [ ! -s "$work/said" ] || fail "the game wrote to standard error"
}

size_of() {
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
# key KEY: a tap, for the window's own keys, which act on the key's event.
key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.1
}
# press KEY: held for a tenth of a second, as the game reads the keyboard's
# state once a frame.
press() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}
# to_field: Z until the round shows, its field lighting the whole picture
# (a press may fall into a frame that loads for longer than it is held).
to_field() {
    local lit total
    for _ in $(seq 12); do
        press z
        sleep 1.5
        import -window root "$work/now.png" || fail "cannot take the screen"
        lit=$(count_lit "$work/now.png")
        [ "$lit" -gt $((1920 * 1080 / 3)) ] && return 0
    done
    fail "Z does not lead to the round"
}
# box FILE: where the picture lies in a screenshot (the lit part), WxH+X+Y.
box() {
    convert "$1" -fuzz 4% -format '%@' info: 2>/dev/null
}
# fits BOX EXPECTED: nothing is lit outside EXPECTED (WxH+X+Y: the bars are
# black) and the lit part reaches its every edge but for a few pixels (the
# field may have a dark pixel or two at an edge).
fits() {
    awk -v got="$1" -v want="$2" 'BEGIN {
        split(got, g, /[x+]/); split(want, w, /[x+]/)
        if (g[1] == 0 || g[2] == 0) exit 1
        inside = g[3] >= w[3] && g[4] >= w[4] && g[3] + g[1] <= w[3] + w[1] && g[4] + g[2] <= w[4] + w[2]
        near = g[3] - w[3] <= 6 && g[4] - w[4] <= 6 && (w[3] + w[1]) - (g[3] + g[1]) <= 6 && (w[4] + w[2]) - (g[4] + g[2]) <= 6
        exit !(inside && near) }'
}
# placed NAME EXPECTED: takes the whole screen until the picture fits
# EXPECTED, for up to 15 s.
placed() {
    local name=$1 expected=$2 got=
    for _ in $(seq 30); do
        import -window root "$shots/$name.png" || fail "cannot take the screenshot $name"
        got=$(box "$shots/$name.png")
        fits "$got" "$expected" && return 0
        sleep 0.5
    done
    fail "$name: the picture lies at $got, not $expected"
}
# expected_place W H PIXEL_PERFECT: the picture's place in a W x H window.
expected_place() {
    awk -v w="$1" -v h="$2" -v pp="$3" 'BEGIN {
        m = int(w / 640); if (int(h / 480) < m) m = int(h / 480)
        if (pp && m >= 1) { pw = 640 * m; ph = 480 * m }
        else if (w * 480 <= h * 640) { pw = w; ph = int(w * 480 / 640) }
        else { ph = h; pw = int(h * 640 / 480) }
        printf "%dx%d+%d+%d\n", pw, ph, int((w - pw) / 2), int((h - ph) / 2) }'
}
# clip RECT W H: the part of RECT (WxH+X+Y) inside a W x H image.
clip() {
    awk -v r="$1" -v iw="$2" -v ih="$3" 'BEGIN {
        split(r, a, /[x+]/)
        x1 = a[3] + a[1]; if (x1 > iw) x1 = iw
        y1 = a[4] + a[2]; if (y1 > ih) y1 = ih
        printf "%dx%d+%d+%d\n", x1 - a[3], y1 - a[4], a[3], a[4] }'
}
# window_placed NAME: the picture in the window as it now is. A window
# larger than the screen is seen only in part: the part on the screen.
window_placed() {
    local name=$1 size got expected seen
    for _ in $(seq 20); do
        size=$(size_of "$window")
        expected=$(expected_place "${size%x*}" "${size#*x}" 0)
        if import -window "$window" "$shots/$name.png" 2>/dev/null; then
            seen=$(identify -format '%w %h' "$shots/$name.png")
            # shellcheck disable=SC2086
            expected=$(clip "$expected" $seen)
            got=$(box "$shots/$name.png") && fits "$got" "$expected" && return 0
        fi
        sleep 0.5
    done
    fail "$name: in a $size window the picture lies at $got, not $expected"
}

# The window opens at the largest multiple that fits, and it is a window.
start --
size=$(size_of "$window")
[ "$size" = "1280x960" ] || fail "the window opens at $size, not 1280x960"
to_field
running "$game_pid" || fail "the game ended"

# F11: fullscreen, the 4:3 picture as high as the screen, black bars aside.
key F11
placed fullscreen 1440x1080+240+0
[ "$(size_of "$window")" = "1920x1080" ] || fail "F11 did not fill the screen"
# F10: whole multiples only, 2x here; again: back to filling the height.
key F10
placed pixel_perfect 1280x960+320+60
key F10
placed fullscreen_again 1440x1080+240+0
# F11 again: back to the window, at its size.
key F11
sleep 1
[ "$(size_of "$window")" = "1280x960" ] || fail "after F11 twice the window is $(size_of "$window")"
window_placed windowed
# Alt+Enter does what F11 does.
key alt+Return
placed alt_enter 1440x1080+240+0
key alt+Return
sleep 1
[ "$(size_of "$window")" = "1280x960" ] || fail "after Alt+Enter twice the window is $(size_of "$window")"

# Odd sizes: nothing breaks, the picture stays whole and 4:3.
for odd in "1 1" "641 481" "3000 2000" "1000 300"; do
    # shellcheck disable=SC2086
    xdotool windowsize --sync "$window" $odd 2>/dev/null || xdotool windowsize "$window" $odd
    sleep 1
    running "$game_pid" || fail "the game ended at a window of $odd"
    [ "$odd" = "1 1" ] || window_placed "odd_${odd/ /x}"
done
finish
echo "ok: 1280x960 window, F11, F10, Alt+Enter, odd sizes"

# Started fullscreen and pixel-perfect: exactly 2x, centred.
start -- --fullscreen --pixel-perfect
to_field
placed started_pixel_perfect 1280x960+320+60
finish
echo "ok: --fullscreen --pixel-perfect"

# The still title at 2x through each renderer: the same pixels. (OpenGL
# runs without the leak check: Mesa's driver is unloaded before it, so its
# blocks cannot be told from the game's.)
for renderer in software opengl; do
    extra=()
    [ "$renderer" = opengl ] && extra=(ASAN_OPTIONS=detect_leaks=0)
    start SDL_RENDER_DRIVER=$renderer "${extra[@]}" -- --scale 2
    sleep 2
    import -window "$window" "$shots/title_$renderer.png" || fail "cannot take the title"
    finish
done
differ=$(compare -metric AE "$shots/title_software.png" "$shots/title_opengl.png" null: 2>&1)
[ "$differ" = 0 ] || fail "the software and the OpenGL renderer differ in $differ pixels"
echo "ok: software and OpenGL show the same title"

# A renderer SDL does not have: one line, and the game plays on.
start SDL_RENDER_DRIVER=no-such-renderer -- --scale 1
sleep 1
running "$game_pid" || fail "the game ended with an unknown renderer"
said=$(cat "$work/said")
: >"$work/said"
finish
[ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] && grep -q "SDL_RENDER_DRIVER=no-such-renderer" <<<"$said" ||
    fail "with an unknown renderer the game said: $said"
echo "ok: an unknown renderer: $said"
