#!/usr/bin/env bash
# Runs every benchmark of a build folder from the project root, so that
# the pictures under File/ are found.
set -euo pipefail
build=${1:-build/bench}
cd "$(dirname "$0")/.."
status=0
for exe in "$build"/bench/*/*_bench; do
    [ -x "$exe" ] || continue
    echo "== $(basename "$exe")"
    SDL_AUDIODRIVER=dummy "$exe" || status=1
done
exit $status
