# Sourced by the Windows tests that start the game's window under Wine
# (after wine_prefix.sh, on a virtual display): fail, start_game,
# await_end, close_game and await_picture. They use $wine and $work, and set
# $window, $pid and $differ.

fail() {
    echo "FAIL: $*"
    exit 1
}

# Starts the game EXE (with the options after ERRORS) with its standard
# error in ERRORS, and waits for its window ($window), focused.
start_game() {
    "$wine" "$1" "${@:3}" 2>"$2" &
    pid=$!
    window=
    for _ in $(seq 1 60); do
        window=$(xdotool search --onlyvisible --name 'ドロモカ' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.5
    done
    [ -n "$window" ] || fail "no window named ドロモカ came: $(head -c 400 "$2")"
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 0.5
}

# Waits for the game to end after WHAT; it must end with status 0. It ends
# within 10 s on a quiet machine; a busy one may take up to a minute, which
# is noted with the load.
await_end() {
    local start took
    start=$(date +%s%N)
    while kill -0 "$pid" 2>/dev/null && [ $(($(date +%s%N) - start)) -lt 60000000000 ]; do
        sleep 0.25
    done
    took=$((($(date +%s%N) - start) / 1000000))
    kill -0 "$pid" 2>/dev/null &&
        fail "the game did not end on $1 in a minute; load average $(cut -d' ' -f1-3 /proc/loadavg)"
    [ "$took" -le 10000 ] ||
        echo "note: the game took $((took / 1000)) s to end on $1; load average $(cut -d' ' -f1-3 /proc/loadavg)"
    wait "$pid"
    local status=$?
    pid=
    [ "$status" -eq 0 ] || fail "$1: the game ended with status $status"
}

# Closes the window with Alt+F4, again if the window is still there after
# 10 s (a key a busy X server let go by).
close_game() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 1 40); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.25
    done
    if kill -0 "$pid" 2>/dev/null && xdotool getwindowname "$window" >/dev/null 2>&1; then
        echo "note: Alt+F4 again, the window still open after 10 s"
        xdotool windowfocus --sync "$window" 2>/dev/null
        xdotool key --clearmodifiers alt+F4
    fi
    await_end "closing its window"
}

# Waits until the window shows EXPECTED.png (cut to CROP, if given).
await_picture() {
    differ=
    for _ in $(seq 1 20); do
        sleep 0.5
        import -window "$window" "$work/shown.png" 2>/dev/null || continue
        if [ -n "${2:-}" ]; then
            convert "$work/shown.png" -crop "$2" +repage "$work/shown.png"
        fi
        differ=$(compare -metric AE "$1" "$work/shown.png" null: 2>&1)
        [ "$differ" = "0" ] && return 0
    done
    return 1
}
