#!/usr/bin/env bash
# The game's window on Windows, under Wine on a virtual display: doromoka.exe
# opens its window at 640 x 480 (the largest whole multiple that fits a
# 1024 x 768 screen), shows the title as the Linux runner draws it (pixels
# read back from the window), fills the screen on F11 with the title once in
# its middle on F10, goes to the opening on Z (XTEST), and ends with status
# 0 when closed (Alt+F4); at the title the prompt to go on fades in after a
# quiet while; Esc shows the pause screen (the picture dimmed, the heading's
# ink) and Esc again the game, as does the focus going and Esc once it is
# back; minus and M set the volume and mute, with
# their indicator; the settings changed are kept under %APPDATA%, and a
# start with fullscreen=1 there opens fullscreen, and ends with status 0 on
# Q in the pause screen; a copy without File/
# beside it names that in one line and opens its window all the same; a game
# played with --record replays in the runner to where it was left, both
# programs taking a path that is not ASCII (their code page is UTF-8). Both
# programs carry their manifest (per-monitor DPI, Windows 10 and 11, UTF-8),
# the game's icon in six sizes and their version; the window shows the icon
# (_NET_WM_ICON: the icon file's 32 x 32, the desktop icon's picture, and its
# 16 x 16), and at 144 DPI is still 640 x 480 with the title pixel for pixel
# and the icon at 48 x 48 and 24 x 24.
#   wine_window_test.sh LINUX_SIM DOROMOKA_EXE      (run by with-xvfb.sh)
# Wine runs in a throwaway prefix in a temporary folder, booted once.
set -uo pipefail
linux_sim=$1
game=$2
source "$(cd "$(dirname "$0")" && pwd)/wine_prefix.sh" "$game"
source "$(cd "$(dirname "$0")" && pwd)/wine_game.sh"

window_size() {
    xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

await_size() {
    for _ in $(seq 1 20); do
        [ "$(window_size)" = "$1" ] && return 0
        sleep 0.25
    done
    return 1
}

# Waits until the window, cut to CROP, shows the same cut of the title: all
# but its bottom rows, where the prompt to go on fades in after a while.
await_title() {
    convert "$work/title.png" -crop 640x424+0+0 +repage "$work/title-top.png"
    await_picture "$work/title-top.png" "$1"
}

# How many pixels of the window, cut to CROP, are brighter than PERCENT %.
bright_pixels() {
    import -window "$window" "$work/bright.png" 2>/dev/null || { echo 0; return; }
    convert "$work/bright.png" -crop "$1" +repage -colorspace Gray -threshold "$2%" \
        -format '%[fx:round(mean*w*h)]' info:
}

# What Windows reads from each program before starting it.
version=$("$linux_sim" --version | awk '{ print $2 }')
for exe in "$game" "$(dirname "$game")/doromoka-sim.exe"; do
    resources=$(x86_64-w64-mingw32-windres -J coff -i "$exe" -O rc 2>&1) ||
        fail "cannot read the resources of $exe: $(head -c 300 <<<"$resources")"
    for wanted in '>PerMonitorV2, PerMonitor<' '>UTF-8</activeCodePage>' \
        'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' 'RT_GROUP_ICON' 'Has 6 elements' \
        '"ProductName", "Doromoka"' "\"FileVersion\", \"$version\"" \
        "\"OriginalFilename\", \"$(basename "$exe")\""; do
        grep -qF -- "$wanted" <<<"$resources" || fail "$(basename "$exe") has no $wanted in its resources"
    done
done
echo "both programs carry their manifest, icon and version $version"

# The title as the Linux runner draws it once it has come in whole.
SDL_AUDIODRIVER=dummy "$linux_sim" --frames 240 --shot "240:$work/title.png" ||
    fail "the Linux runner failed"

start_game "$game" "$work/game.err"
[ "$(window_size)" = "640x480" ] || fail "the window is $(window_size), not 640x480"
await_title 640x424+0+0 || fail "the window does not show the title ($differ pixels differ)"
echo "the window shows the title, pixel for pixel"
echo "the window shows the title, pixel for pixel"

# Nothing pressed for a while at the title: the prompt to go on fades in
# at the bottom, over the title's black.
prompted=
for _ in $(seq 1 24); do
    sleep 0.5
    [ "$(bright_pixels 640x52+0+428 60)" -gt 20 ] && prompted=1 && break
done
[ -n "$prompted" ] || fail "no prompt to go on came at the title"
echo "the prompt to go on fades in at the title"

# Esc: the pause screen, the title dimmed to three eighths (its left edge,
# where nothing is drawn over it) under the heading's white ink; Esc again:
# the title.
convert "$work/title.png" -crop 40x480+0+0 +repage \
    -fx 'floor(u*255/4)/255 + floor(u*255/8)/255' "$work/dimmed-edge.png"
xdotool key --clearmodifiers Escape
await_picture "$work/dimmed-edge.png" 40x480+0+0 ||
    fail "Esc: the window does not show the title dimmed ($differ pixels differ)"
heading=$(bright_pixels 640x44+0+68 60)
[ "$heading" -gt 100 ] || fail "Esc: the pause screen has no heading ($heading pixels of ink)"
xdotool key --clearmodifiers Escape
await_title 640x424+0+0 || fail "Esc again: the title does not come back ($differ pixels differ)"
echo "Esc: the title dimmed under the pause screen's heading ($heading pixels of ink); Esc again: the title"

# The focus going to another window (the screen's root) pauses too; Esc,
# back in the window, goes on.
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
await_picture "$work/dimmed-edge.png" 40x480+0+0 ||
    fail "the focus gone: the window does not show the pause screen ($differ pixels differ)"
# (Wine takes the keyboard back once the window is clicked.)
xdotool mousemove --window "$window" 20 20 click 1
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers Escape
await_title 640x424+0+0 || fail "the focus back, Esc: the title does not come back ($differ pixels differ)"
echo "the focus gone: the pause screen; back, Esc: the title"

# Minus twice and M: 80 %, muted, and the indicator shows at the bottom.
xdotool key --clearmodifiers minus
sleep 0.3
xdotool key --clearmodifiers minus m
indicator=$(bright_pixels 640x40+0+416 60)
[ "$indicator" -gt 20 ] || fail "minus and M: no volume indicator ($indicator pixels of ink)"
echo "minus and M: the volume indicator shows"

# The programs' icon file, each picture as raw RGBA in $work/ico-SIZE.rgba;
# its 32 x 32 one is the desktop icon's picture.
ico="$(dirname "$game")/resources/doromoka.ico"
convert "$ico" "$work/ico-%d.png" || fail "cannot read $ico"
for picture in "$work"/ico-*.png; do
    convert "$picture" -depth 8 rgba:"$work/ico-$(identify -format '%w' "$picture").rgba"
done
convert data/icons/hicolor/32x32/apps/doromoka.png -depth 8 rgba:"$work/desktop-32.rgba" &&
    cmp -s "$work/desktop-32.rgba" "$work/ico-32.rgba" || fail "the icon's 32 x 32 is not the desktop icon's"

# window_icons_are SIZE...: the window's icons as Wine hands them to X
# (_NET_WM_ICON) are the icon file's pictures of those sizes, their opaque
# pixels the same and the clear ones clear. Sets $icon to what it found.
window_icons_are() {
    xprop -id "$window" -notype 32c _NET_WM_ICON >"$work/icon.txt" 2>&1
    icon=$(python3 - "$work/icon.txt" "$work" "$@" <<'PY'
import sys
text, work, wanted = open(sys.argv[1]).read(), sys.argv[2], [int(size) for size in sys.argv[3:]]
if "=" not in text:
    sys.exit("no _NET_WM_ICON: " + text[:200])
values = [int(v) for v in text.split("=", 1)[1].replace("\n", "").split(",")]
icons, at = {}, 0
while at + 2 <= len(values):
    width, height = values[at], values[at + 1]
    icons[width] = values[at + 2:at + 2 + width * height] if width == height else None
    at += 2 + width * height
found = " ".join(f"{size}x{size}" for size in sorted(icons))
if sorted(icons) != sorted(wanted):
    sys.exit(f"icons of {found}, not of {' '.join(f'{size}x{size}' for size in sorted(wanted))}")
for size in wanted:
    picture = open(f"{work}/ico-{size}.rgba", "rb").read()
    differ = 0
    for i, argb in enumerate(icons[size]):
        r, g, b, a = picture[4 * i:4 * i + 4]
        shown = ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, (argb >> 24) & 255)
        differ += shown[3] != a or (a == 255 and shown[:3] != (r, g, b))
    if differ:
        sys.exit(f"{differ} pixels of the {size}x{size} icon differ from the icon file's")
print(found + ", the icon file's pixels")
PY
)
}
window_icons_are 32 16 || fail "the window's icon is not the game's: $icon"
echo "the window's icons: $icon"

# F11: fullscreen, the whole screen; F10: whole multiples, so the title
# once, in the middle; F11 again: the window as it was.
xdotool key --clearmodifiers F11
await_size 1024x768 || fail "F11: the window is $(window_size), not the screen's 1024x768"
xdotool key --clearmodifiers F10
await_title 640x424+192+144 ||
    fail "F11 then F10: the title is not in the middle once ($differ pixels differ)"
xdotool key --clearmodifiers F11
await_size 640x480 || fail "F11 again: the window is $(window_size), not 640x480"
echo "F11 and F10: fullscreen with the title in the middle, then the window again"

# Z goes to the opening: the crawl on black, no more the title.
xdotool key --clearmodifiers z
opened=
for _ in $(seq 1 20); do
    sleep 0.5
    import -window "$window" "$work/opening.png" 2>/dev/null || continue
    differ=$(compare -metric AE "$work/title.png" "$work/opening.png" null: 2>&1)
    mean=$(convert "$work/opening.png" -colorspace Gray -format '%[fx:mean]' info:)
    if [ "$differ" != "0" ] && awk -v m="$mean" 'BEGIN { exit !(m < 0.05) }'; then
        opened=1
        break
    fi
done
[ -n "$opened" ] || fail "Z did not go to the opening (mean brightness $mean)"
echo "Z went to the opening"
close_game
echo "closed: status 0; it said: $(cat "$work/game.err")"

# The settings changed are in %APPDATA%\doromoka\settings.conf (in the
# throwaway prefix), and the next start opens as they say.
settings=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/doromoka/settings.conf' | head -n 1)
[ -n "$settings" ] || fail "no settings.conf under %APPDATA%\\doromoka"
grep -qx 'pixel_perfect=1' "$settings" && grep -qx 'fullscreen=0' "$settings" ||
    fail "the settings file does not hold what F11 and F10 did: $(head -c 400 "$settings")"
sed -i 's/^fullscreen=0$/fullscreen=1/' "$settings"
start_game "$game" "$work/again.err"
await_size 1024x768 || fail "with fullscreen=1 the window is $(window_size), not the screen's"
grep -qx 'volume=80' "$settings" && grep -qx 'muted=1' "$settings" ||
    fail "the settings file does not hold what minus and M did: $(head -c 400 "$settings")"
# Q in the pause screen quits, with status 0.
xdotool key --clearmodifiers Escape
sleep 0.5
xdotool key --clearmodifiers q
await_end "Q in the pause screen"
echo "the settings file kept F11, F10, minus and M; fullscreen=1 starts in fullscreen; Q in the pause screen ends it with status 0"

# A copy with no File/ beside it: one line says so, and the window opens.
mkdir -p "$work/alone"
cp -r "$game" "$(dirname "$game")/fonts" "$work/alone/"
start_game "$work/alone/$(basename "$game")" "$work/alone.err"
close_game
grep -q "no File/ folder" "$work/alone.err" && [ "$(grep -c "File/" "$work/alone.err")" -eq 1 ] ||
    fail "without File/ it said: $(head -c 400 "$work/alone.err")"
echo "without File/: $(grep "File/" "$work/alone.err")"

# At 144 DPI (150 %) the window is still 640 x 480 and shows the title
# pixel for pixel: the program is aware of the DPI, so Windows does not
# stretch it; its icons are the file's 48 x 48 and 24 x 24.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    fail "cannot set the prefix's DPI"
wineserver -k
sed -i 's/^fullscreen=1$/fullscreen=0/' "$settings"
start_game "$game" "$work/dpi.err"
[ "$(window_size)" = "640x480" ] || fail "at 144 DPI the window is $(window_size), not 640x480"
await_picture "$work/title.png" || fail "at 144 DPI the window does not show the title ($differ pixels differ)"
window_icons_are 48 24 || fail "at 144 DPI the window's icons are not the game's: $icon"
close_game
echo "at 144 DPI: 640x480, the title pixel for pixel, icons $icon"

# A recording: Z at the title, then the opening for a while; the runner
# replays it to the opening. In a folder named in Japanese: the command
# line's paths reach both programs' files whole.
recorded="$work/記録"
mkdir -p "$recorded"
start_game "$game" "$work/record.err" --record "$recorded/played.keys"
xdotool key --clearmodifiers z
sleep 1
close_game
[ -s "$recorded/played.keys" ] || fail "no recording in 記録/: $(head -c 400 "$work/record.err")"
"$wine" "$(dirname "$game")/doromoka-sim.exe" --keys "$recorded/played.keys" --trace "$recorded/played.trace" \
    2>"$work/replay.err" || fail "the runner cannot replay the recording: $(head -c 400 "$work/replay.err")"
tail -n 1 "$recorded/played.trace" | grep -q '"scene":"Opening"' ||
    fail "the recording does not replay to the opening: $(tail -n 1 "$recorded/played.trace" | head -c 300)"
echo "a recording of $(($(wc -l < "$recorded/played.trace") - 1)) passes in 記録/ replays to the opening"
echo "PASS"
