#!/usr/bin/env bash
# Serves the web build on this machine only and prints its address.
#   web-serve.sh [FOLDER [PORT]]    (build/web, port 8000 or $PORT)
set -euo pipefail
folder=${1:-build/web}
port=${2:-${PORT:-8000}}
if [ ! -f "$folder/index.html" ]; then
    echo "no page in $folder (run make web)" >&2
    exit 1
fi
echo "Doromoka in a browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$folder" "$port"
