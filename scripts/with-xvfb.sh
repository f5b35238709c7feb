#!/usr/bin/env bash
# Runs a command on a fresh virtual display: starts Xvfb on a display number
# that no other server uses (Xvfb picks it itself), exports DISPLAY, runs the
# command and stops that Xvfb again, whatever happens. Exits with the
# command's status. XVFB_PID names the server, for tests that take it away.
#
#   scripts/with-xvfb.sh COMMAND [ARG]...
#
# XVFB_SCREEN sets the screen's size, WIDTHxHEIGHT (default 1024x768).
# XVFB_WM names a window manager to run on it (e.g. openbox), for what only
# a window manager does, such as fullscreen; by default there is none.
# XVFB_RESET=1 lets the server reset itself when its last client leaves (by
# default it does not: see below).
# The command finds the server's process id in XVFB_PID.
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: with-xvfb.sh COMMAND [ARG]..." >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null; then
    echo "with-xvfb.sh: Xvfb is not installed (scripts/deps.sh --test installs it)" >&2
    exit 2
fi

screen=${XVFB_SCREEN:-1024x768}
if ! [[ "$screen" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
    echo "with-xvfb.sh: XVFB_SCREEN must be WIDTHxHEIGHT, not '$screen'" >&2
    exit 2
fi
wm=${XVFB_WM:-}
if [ -n "$wm" ] && ! command -v "$wm" >/dev/null; then
    echo "with-xvfb.sh: the window manager $wm is not installed (scripts/deps.sh --test installs openbox)" >&2
    exit 2
fi

number_file=$(mktemp)
xvfb_log=$(mktemp)
xvfb_pid=
wm_pid=
stop_xvfb() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -f "$number_file" "$xvfb_log"
}
trap stop_xvfb EXIT

# -displayfd makes Xvfb choose a free display and write its number once it
# accepts connections. -noreset: an X server resets itself whenever its last
# client leaves, and drops every connection made while it does (the client
# reads ECONNRESET); a test that starts a program right after another one
# closed would then start it on no display, now and then. XVFB_RESET=1 keeps
# the server's own behaviour, for measuring how the game copes with it.
reset_flag=-noreset
[ "${XVFB_RESET:-0}" = 1 ] && reset_flag=
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp $reset_flag 3>"$number_file" 2>"$xvfb_log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$number_file" ]; then
    echo "with-xvfb.sh: Xvfb did not start:" >&2
    cat "$xvfb_log" >&2
    exit 2
fi
export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
export XVFB_PID=$xvfb_pid

# A window manager announces itself on the root window once it manages.
if [ -n "$wm" ]; then
    "$wm" >"$xvfb_log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        echo "with-xvfb.sh: the window manager $wm did not start:" >&2
        cat "$xvfb_log" >&2
        exit 2
    fi
fi

"$@"
status=$?
exit $status
