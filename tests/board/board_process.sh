# Sourced by the shell tests that send runs to a board: starts what they
# send to on 127.0.0.1, each on a port the system picks. The caller stops
# $board_pid and $hole_pid at its end, and has a `fail MESSAGE`.

# start_board PROGRAM FOLDER: doromoka-board with its database and log in
# FOLDER; sets board_pid and board (its address, http://127.0.0.1:PORT/).
start_board() {
    "$1" --listen 127.0.0.1:0 --database "$2/board.sqlite" --verifiers 1 2>"$2/board.log" &
    board_pid=$!
    local port=
    for _ in $(seq 600); do
        port=$(grep -o 'listening on http://127\.0\.0\.1:[0-9]*/' "$2/board.log" | grep -o '[0-9]*/$' | tr -d /)
        [ -n "$port" ] && break
        kill -0 "$board_pid" 2>/dev/null || fail "the board ended at start-up: $(cat "$2/board.log")"
        sleep 0.1
    done
    [ -n "$port" ] || fail "the board did not start listening"
    board="http://127.0.0.1:$port/"
}

# start_silent_board FOLDER: a port that takes connections and never
# answers; sets hole_pid and hole (its address).
start_silent_board() {
    python3 -c '
import socket, sys, time
hole = socket.socket()
hole.bind(("127.0.0.1", 0))
hole.listen(4)
print(hole.getsockname()[1], flush=True)
time.sleep(3600)
' >"$1/hole.port" &
    hole_pid=$!
    for _ in $(seq 100); do [ -s "$1/hole.port" ] && break; sleep 0.1; done
    [ -s "$1/hole.port" ] || fail "the silent board did not start"
    hole="http://127.0.0.1:$(cat "$1/hole.port")/"
}
