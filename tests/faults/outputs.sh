#!/usr/bin/env bash
# The files the game and the runner are told to write (--record, --trace,
# --shot) are written only once the program has started, never through a
# symbolic link, and never over an input or each other. Each case runs
# against a folder of decoys (a file standing for /etc/passwd, a link to it,
# an existing recording, a FIFO, a folder) and checks every byte of every
# file there afterwards. The game runs without a display, so that a start
# that fails is one of the cases.
#
#   outputs.sh GAME SIM   (run from the source folder, for its File/)
set -uo pipefail
game=$1
sim=$2
source_root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy HOME="$work/home" XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data"
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

files="$work/files"
mkdir -p "$files/folder" "$work/home"
printf 'root:x:0:0:root:/root:/bin/bash\n' >"$files/decoy"
ln -s "$files/decoy" "$files/link.keys"
printf '# seed: 3\n10 Z\n' >"$files/bug.keys"
printf '5 RIGHT\n' >"$files/existing.keys"
mkfifo "$files/fifo"
ln -s "$source_root/File" "$files/File"
cd "$files" || exit 1

# Every entry of the folder: its kind, where a link leads, a regular
# file's bytes.
snapshot() {
    find "$files" -printf '%P %y %l\n' | sort
    find "$files" -type f -exec md5sum {} + | sort
}
before=$(snapshot)

# A case: what runs | its status | a piece of its one line on standard
# error. Neither program may touch a file in any case.
while IFS='|' read -r program args status says; do
    [ -n "$program" ] || continue
    if [ "$program" = game ]; then
        command=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game")
    else
        command=("$sim")
    fi
    # shellcheck disable=SC2086
    timeout 60 "${command[@]}" $args 2>"$work/said" >/dev/null
    got=$?
    said=$(cat "$work/said")
    if [ "$got" -ne "$status" ] || [ "$(wc -l <"$work/said")" -ne 1 ] ||
        ! grep -qF -- "$says" <<<"$said"; then
        fail "$program $args: status $got (not $status), said: $said"
    fi
    after=$(snapshot)
    [ "$after" = "$before" ] ||
        fail "$program $args changed the files: $(diff <(echo "$before") <(echo "$after"))"
done <<'CASES'
game|--record link.keys --force|1|cannot start
game|--record new.keys --trace new.trace|1|cannot start
game|--trace link.keys --force|1|cannot start
game|--replay bug.keys --trace bug.keys|2|--replay and --trace name the same file
game|--replay bug.keys --trace ./folder/../bug.keys --force|2|name the same file
game|--record same.keys --trace same.keys|2|--record and --trace name the same file
game|--record link.keys --trace decoy --force|2|name the same file
game|--trace existing.keys|2|cannot write existing.keys: it exists (--force replaces it)
game|--record link.keys|2|cannot record into link.keys: it exists (--force replaces it)
game|--record folder --force|2|cannot record into folder: it is a folder
game|--record fifo --force|2|cannot record into fifo: it is a FIFO
game|--record /dev/null --force|2|cannot record into /dev/null: it is a device
game|--replay fifo|2|cannot read key script fifo: it is not a regular file
game|--trace folder --force|2|cannot write folder: it is a folder
sim|--keys bug.keys --trace bug.keys|2|--keys and --trace name the same file
sim|--frames 1 --trace shot.png --shot 1:shot.png|2|--trace and --shot name the same file
sim|--frames 1 --shot 1:a.png --shot 1:./a.png|2|--shot and --shot name the same file
CASES

# The runner's trace replaces what is there by a rename: a link is itself
# replaced, and what it led to keeps its bytes.
timeout 60 "$sim" --frames 2 --trace link.keys 2>"$work/said" || fail "--trace onto a link: $(cat "$work/said")"
[ ! -L link.keys ] && [ "$(wc -l <link.keys)" -eq 3 ] || fail "the trace did not take the link's place"
[ "$(cat decoy)" = "root:x:0:0:root:/root:/bin/bash" ] || fail "the trace was written through the link"

# /dev/stdout leads to the file standard output was sent to: written as a
# stream, so that the link of the system stays.
timeout 60 "$sim" --frames 2 --trace /dev/stdout >"$work/stdout" 2>"$work/said" ||
    fail "--trace /dev/stdout: $(cat "$work/said")"
[ "$(wc -l <"$work/stdout")" -eq 3 ] && [ -L /dev/stdout ] || fail "--trace /dev/stdout went astray"

# A reader that goes away: one line and status 2, not a silent SIGPIPE.
timeout 60 "$sim" --frames 600 --trace - 2>"$work/said" | head -n 3 >"$work/head"
status=${PIPESTATUS[0]}
[ "$status" -eq 2 ] && [ "$(wc -l <"$work/said")" -eq 1 ] &&
    grep -qF "cannot write -: Broken pipe" "$work/said" ||
    fail "--trace - | head -n 3: status $status, said: $(cat "$work/said")"
[ "$(wc -l <"$work/head")" -eq 3 ] || fail "head read $(wc -l <"$work/head") lines"

# FIFOs with nobody at the other end yet: one line after a second, then the
# run goes on once the peer comes.
mkfifo "$work/trace-fifo" "$work/keys-fifo"
"$sim" --frames 2 --trace "$work/trace-fifo" 2>"$work/said-trace" &
trace_pid=$!
"$sim" --keys "$work/keys-fifo" 2>"$work/said-keys" >/dev/null &
keys_pid=$!
for _ in $(seq 300); do
    [ -s "$work/said-trace" ] && [ -s "$work/said-keys" ] && break
    sleep 0.1
done
timeout 60 cat "$work/trace-fifo" >"$work/from-fifo"
printf '3 Z\n' >"$work/keys-fifo"
wait "$trace_pid" || fail "--trace onto a FIFO read late: status $?"
wait "$keys_pid" || fail "--keys from a FIFO written late: status $?"
grep -qF "waiting for a reader of the FIFO $work/trace-fifo" "$work/said-trace" &&
    [ "$(wc -l <"$work/said-trace")" -eq 1 ] || fail "--trace FIFO said: $(cat "$work/said-trace")"
grep -qF "waiting for a writer of the FIFO $work/keys-fifo" "$work/said-keys" &&
    [ "$(wc -l <"$work/said-keys")" -eq 1 ] || fail "--keys FIFO said: $(cat "$work/said-keys")"
[ "$(wc -l <"$work/from-fifo")" -eq 3 ] || fail "the FIFO carried $(wc -l <"$work/from-fifo") lines"

[ -z "$(find "$files" -name '.*' -newer "$files/fifo")" ] || fail "temporary files were left"
[ "$failures" -eq 0 ] && echo "ok"
exit $failures
