#!/usr/bin/env bash
# Figures of doromoka-board on this machine, on 127.0.0.1 only (all its
# clients from that one address, so without the cap per address), with a
# temporary database: verified submissions a second (all verifiers, and per
# core), and GET /api/scores p50/p99 at 1, 16 and 64 connections, first on
# SQLite, then on PostgreSQL (a throwaway cluster, tests/board/pg_cluster.py,
# when a PostgreSQL server is installed). Every step is bounded in count
# and in time.
#   bench-board.sh [BUILD]    (build/bench)
set -euo pipefail
build=${1:-build/bench}
store=${2:-sqlite}  # --postgresql: the second half, inside the cluster's wrapper
work=$(mktemp -d)
board_pid=
cleanup() {
    [ -z "$board_pid" ] || kill "$board_pid" 2>/dev/null || true
    [ -z "$board_pid" ] || wait "$board_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A new empty database for each round of figures.
fresh_database() {
    if [ "$store" = --postgresql ]; then
        PGOPTIONS="-c client_min_messages=warning" psql -X -q "$DOROMOKA_TEST_POSTGRES" -c "DROP DATABASE IF EXISTS bench" \
            -c "CREATE DATABASE bench"
        database=${DOROMOKA_TEST_POSTGRES%/*}/bench
    else
        rm -f "$work"/board.sqlite*
        database=$work/board.sqlite
    fi
}
start_board() {  # start_board VERIFIERS
    "$build/doromoka-board" --listen 127.0.0.1:0 --database "$database" \
        --verifiers "$1" --rate-limit 100000 --connections-per-address 0 2> "$work/log" &
    board_pid=$!
    for _ in $(seq 600); do
        port=$(grep -oE 'listening on http://127\.0\.0\.1:[0-9]+' "$work/log" | grep -oE '[0-9]+$' || true)
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    echo "the board did not start" >&2
    exit 1
}
# CPU seconds the board and its verifier processes have used so far.
cpu_seconds() {
    local pids=$board_pid task
    for task in /proc/"$board_pid"/task/*; do
        pids="$pids $(cat "$task/children" 2>/dev/null || true)"
    done
    local ticks=0 pid
    for pid in $pids; do
        # utime and stime: fields 14 and 15, after the command's parenthesis.
        ticks=$((ticks + $(sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}')))
    done
    echo "$ticks $(getconf CLK_TCK)" | awk '{printf "%.2f", $1 / $2}'
}
stop_board() {
    kill -TERM "$board_pid"
    wait "$board_pid" || true
    board_pid=
}

cores=$(nproc)
if [ "$store" = --postgresql ]; then
    echo "== on PostgreSQL (a cluster on this machine; its own CPU is not counted below)"
else
    echo "doromoka-board on $cores cores, each submission a whole session (5,408 passes)"
    echo "== on SQLite"
fi
for verifiers in 1 "$cores"; do
    fresh_database
    start_board "$verifiers"
    count=$((100 * verifiers))
    echo -n "$verifiers verifier(s): "
    "$build/bench/board/board_load" submit "$port" "$count" $((2 * verifiers))
    cpu=$(cpu_seconds)
    echo "  CPU of the board and its verifiers: $cpu s, $(awk -v c="$cpu" -v n="$count" \
        'BEGIN {printf "%.1f ms a verified submission: %.0f a second per core", 1000 * c / n, n / c}')"
    stop_board
done
start_board "$cores"  # on the runs of the last round
for connections in 1 16 64; do
    "$build/bench/board/board_load" scores "$port" 20000 "$connections"
done
stop_board

if [ "$store" = sqlite ]; then
    if compgen -G "/usr/lib/postgresql/*/bin/initdb" > /dev/null; then
        python3 "$(dirname "$0")/../tests/board/pg_cluster.py" run -- "$0" "$build" --postgresql
    else
        echo "== no PostgreSQL server installed (scripts/deps.sh --test): no PostgreSQL figures"
    fi
fi
