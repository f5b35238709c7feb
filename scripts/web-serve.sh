#!/usr/bin/env bash
# Serves the web build on this machine only and prints its address; files
# go compressed (brotli or gzip, as the build wrote them) to a browser that
# takes them.
#   web-serve.sh [FOLDER [PORT]]    (build/web, port 8000 or $PORT)
set -euo pipefail
folder=${1:-build/web}
port=${2:-${PORT:-8000}}
if [ ! -f "$folder/index.html" ]; then
    echo "no page in $folder (run make web)" >&2
    exit 1
fi
exec python3 "$(dirname "$0")/web_serve.py" "$folder" "$port"
