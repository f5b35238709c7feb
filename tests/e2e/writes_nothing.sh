#!/usr/bin/env bash
# A full cycle of scenes (title, opening, a whole round, an ending, title)
# creates or changes no file: the system calls of the whole run open nothing
# for writing and create, rename or remove nothing, and nothing under the
# current folder, the data folder, $HOME or $TMPDIR is newer than the start.
#
#   writes_nothing.sh SIM SOURCE_ROOT
set -uo pipefail
sim=$1
source_root=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../faults/catalogue.sh"

if ! command -v strace >/dev/null; then
    echo "strace is not installed (scripts/deps.sh --test installs it)"
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game" "$work/home" "$work/tmp"
cp -r "$source_root/File" "$work/game/File"
cycle_keys >"$work/keys"
touch "$work/marker"
sleep 0.05

# LeakSanitizer cannot work under strace; the other tests look for leaks.
(cd "$work/game" &&
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" HOME="$work/home" TMPDIR="$work/tmp" XDG_CACHE_HOME= XDG_CONFIG_HOME= XDG_DATA_HOME= \
        strace -f -qq -o "$work/calls" \
        -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,utimensat \
        "$sim" --data . --frames "$cycle_frames" --keys "$work/keys" 2>"$work/said")
status=$?

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
[ "$status" -eq 0 ] || fail "doromoka-sim ended with status $status: $(head -n 5 "$work/said")"
[ -s "$work/calls" ] || fail "strace recorded nothing"

# Successful calls that write: opens for writing or creating (devices such as
# /dev/null aside), and every call that makes, moves or removes a name.
writes=$(grep -v ' = -1 ' "$work/calls" |
    grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(|mkdir|rename|unlink|rmdir|link\(|linkat\(|symlink|truncate\(|chmod|utimensat' |
    grep -v '"/dev/' | head -n 10)
[ -z "$writes" ] || fail "the run wrote: $writes"

# The private folders of the run, as a second look.
changed=$(find "$work/game" "$work/home" "$work/tmp" -newer "$work/marker" | head -n 10)
[ -z "$changed" ] || fail "files changed: $changed"

[ "$failures" -eq 0 ] || exit 1
echo "ok: a full cycle of $cycle_frames passes wrote nothing"
