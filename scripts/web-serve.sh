#!/usr/bin/env bash
# Serves the web build on this machine only and prints its address; files
# go compressed (brotli or gzip, as the build wrote them) to a browser that
# takes them.
#   web-serve.sh [FOLDER [PORT]]    (build/web, port 8000 or $PORT)
# With BOARD naming a doromoka-board program, the board serves the page and
# its score board (its runs in $DATABASE, build/board.sqlite by default);
# otherwise a plain static server does, and the page shows no board.
set -euo pipefail
folder=${1:-build/web}
port=${2:-${PORT:-8000}}
if [ ! -f "$folder/index.html" ]; then
    echo "no page in $folder (run make web)" >&2
    exit 1
fi
if [ -n "${BOARD:-}" ] && [ -x "$BOARD" ]; then
    echo "Doromoka in a browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
    exec "$BOARD" --listen "127.0.0.1:$port" --web "$folder" --database "${DATABASE:-build/board.sqlite}"
fi
exec python3 "$(dirname "$0")/web_serve.py" "$folder" "$port"
