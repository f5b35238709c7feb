#!/usr/bin/env bash
# Runs the asset generator into a scratch folder and compares every file it
# writes with the committed one, byte for byte.
#
#   reproduce.sh ASSETGEN COMMITTED_FILE_FOLDER
set -uo pipefail
assetgen=$1
committed=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$assetgen" "$work/File" >"$work/said" 2>&1 || { echo "FAIL: assetgen failed:"; cat "$work/said"; exit 1; }
if ! diff -r "$work/File" "$committed"; then
    echo "FAIL: the generator's output differs from the committed files (run make assets)"
    exit 1
fi
