#!/usr/bin/env bash
# The README's commands work as written. `make play`'s own recipe, with the
# release tree swapped for this build tree, opens the game's window on the
# title; the README's doromoka-sim example, run on the README's example key
# script, writes its trace and picture; every build/release/ path the README
# names exists in this tree.
#
#   readme_commands.sh SOURCE_DIR BUILD_DIR CLOSE_WINDOW   (under scripts/with-xvfb.sh)
set -uo pipefail
source_dir=$1
build=$2
close_window=$3
readme=$source_dir/README.md
work=$(mktemp -d)
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$work/said" ] && cat "$work/said"; exit 1; }

# Every path of the release tree that the README names.
for path in $(grep -oE 'build/release/[A-Za-z0-9_./-]+' "$readme" | sort -u); do
    case $path in *_ | *.deb) continue ;; esac
    [ -e "$build/${path#build/release/}" ] || fail "the README names $path, which a build does not make"
done

# The command `make play` runs once the tree is built: the last line of its
# recipe.
cd "$source_dir"
run=$(make -s -n play RELEASE="$build" | tail -n 1)
case $run in "$build"/*) ;; *) fail "make play would run '$run'" ;; esac
mkdir "$work/home"
HOME="$work/home" SDL_AUDIODRIVER=dummy $run 2>"$work/said" &
game_pid=$!
window=
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --classname doromoka 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "'$run' ended before its window showed"
    sleep 0.1
done
[ -n "$window" ] || fail "'$run' showed no window within 30 s"
[ "$(xdotool getwindowname "$window")" = "ドロモカ" ] || fail "the window's caption is not ドロモカ"
"$close_window" "$window" || fail "cannot ask the window to close"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "'$run' ended with status $status after the window closed"

# The README's runner example, on its example key script, in a folder without
# File/: the build tree's runner reads the source tree's.
cd "$work"
awk '/^A key script has one line/ {found = 1} found && /^```/ {n++; next} n == 1' "$readme" >my.keys
grep -q '^36 Z$' my.keys || fail "cannot find the README's example key script"
example=$(grep -E '^build/release/doromoka-sim ' "$readme" | head -n 1)
[ -n "$example" ] || fail "cannot find the README's doromoka-sim example"
${example/build\/release\//$build/} 2>"$work/said" || fail "the README's example failed: $example"
[ ! -s "$work/said" ] || fail "the README's example complained"
[ "$(wc -l <my.trace)" -eq 601 ] || fail "the example's trace has $(wc -l <my.trace) lines, not 601"
[ -s round.png ] || fail "the example wrote no picture"
