#!/usr/bin/env bash
# Replays a recorded key script and compares the state trace with the one
# recorded with it. The run's frames and seed stand in the script's first
# line: "# frames: N seed: S".
#   replay.sh SIM NAME            compare with NAME.trace.gz
#   replay.sh SIM NAME --update   rewrite NAME.trace.gz
set -euo pipefail
sim=$1
name=$2
here=$(cd "$(dirname "$0")" && pwd)
keys="$here/$name.keys"
expected="$here/$name.trace.gz"

read -r _ _ frames _ seed < "$keys"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_AUDIODRIVER=dummy "$sim" --frames "$frames" --seed "$seed" --keys "$keys" --trace "$work/trace"

if [ "${3:-}" = "--update" ]; then
    gzip -9 -n -c "$work/trace" > "$expected"
    echo "recorded $expected"
    exit 0
fi
gzip -d -c "$expected" > "$work/expected"
python3 "$here/trace_diff.py" "$work/expected" "$work/trace"
