#!/usr/bin/env bash
# Hostile input ends the run before its first pass, with status 2 and one
# short line saying why, in bounded memory, touching nothing: endless key
# scripts, folders, huge counts and tokens, control bytes, and --shot or
# --trace targets that are no place for a file.
set -uo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# The most memory a refusal may take, in KiB: a sanitized build starts at
# about 50 MiB, and reading an endless stream must not add to it.
max_kib=$((256 * 1024))
measure=()
if [ -x /usr/bin/time ]; then
    measure=(/usr/bin/time -f %M -o "$work/kib")
fi

# expect_2 WHAT PATTERN ARGS...: status 2, one line of at most 300 bytes
# matching PATTERN (a fixed string), no escape or NUL byte in it, no trace
# written (so no pass ran) and little memory used.
expect_2() {
    local what=$1 pattern=$2
    shift 2
    rm -f "$work/trace" "$work/kib"
    timeout 60 "${measure[@]}" "$sim" "$@" --trace "$work/trace" < "${stdin:-/dev/null}" \
        2> "$work/said" > /dev/null
    local status=$?
    local said
    said=$(tr -d '\000' < "$work/said")
    if [ "$status" -ne 2 ] || [ "$(wc -l < "$work/said")" -ne 1 ]; then
        fail "$what: status $status, said: $(head -c 300 "$work/said")"
        return
    fi
    [ "$(wc -c < "$work/said")" -le 300 ] || fail "$what: a line of $(wc -c < "$work/said") bytes"
    grep -qF -- "$pattern" <<< "$said" || fail "$what: said $said"
    if LC_ALL=C grep -q $'[\x1b]' "$work/said" || [ "$(tr -d '\000' < "$work/said" | wc -c)" -ne "$(wc -c < "$work/said")" ]; then
        fail "$what: an escape or NUL byte reached the terminal"
    fi
    [ ! -e "$work/trace" ] || fail "$what: the trace was opened, so the run went on"
    if [ -s "$work/kib" ] && [ "$(tail -n 1 "$work/kib")" -gt $max_kib ]; then
        fail "$what: took $(tail -n 1 "$work/kib") KiB"
    fi
}

# Key scripts: endless, a folder, too large, lines too long, counts too big,
# words with control bytes or of 10 MB.
mkdir "$work/folder"
expect_2 "/dev/zero as key script" "longer than 4194304 bytes" --keys /dev/zero
expect_2 "a folder as key script" "is a folder" --keys "$work/folder"
head -c 5000000 /dev/zero | tr '\0' '#' > "$work/huge"
expect_2 "a 5 MB key script" "longer than 4194304 bytes" --keys "$work/huge"
{ echo "1 Z"; head -c 10000000 /dev/zero | tr '\0' 'A'; echo; } > "$work/token"
expect_2 "a key script with a 10 MB word" "longer than 4194304 bytes" --keys "$work/token"
{ echo "1 Z"; printf '2 %0600d\n' 0; } > "$work/long-line"
expect_2 "a line of 602 bytes" "line 2: longer than 512 bytes" --keys "$work/long-line"
printf '1 %0500d\n' 0 > "$work/long-word"
expect_2 "a word of 500 bytes" "unknown key '0000000000" --keys "$work/long-word"
printf '1000000001 Z\n' > "$work/big-count"
expect_2 "a count too big" "'1000000001' is not a pass count from 1 to 1000000000" --keys "$work/big-count"
printf '1000000000\n1000000000\n' > "$work/big-total"
expect_2 "counts adding up too far" "add up to more than 1000000000" --keys "$work/big-total"
printf '1 Z\n2 \033[2J\000Z\n' > "$work/control"
expect_2 "escape and NUL bytes" "line 2: unknown key '\\x1b[2J\\x00Z'" --keys "$work/control"

# Endless pipes on standard input.
err=$(yes | timeout 60 "${measure[@]}" "$sim" --keys - 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] && grep -q "longer than 4194304 bytes" <<< "$err" || fail "yes | --keys -: status $status, said $err"
if [ -s "$work/kib" ] && [ "$(tail -n 1 "$work/kib")" -gt $max_kib ]; then
    fail "yes | --keys -: took $(tail -n 1 "$work/kib") KiB"
fi
stdin=/dev/zero expect_2 "/dev/zero on standard input" "longer than 4194304 bytes" --keys -

# Options: unknown ones without a value, counts past the stated limit, long
# or escaped words.
expect_2 "--bogus without a value" "unknown option '--bogus'" --frames 3 --bogus
expect_2 "--frames past its limit" "from 0 to 1000000000, not '1000000001'" --frames 1000000001
expect_2 "a shot past the pass limit" "a pass from 1 to 1000000000" --frames 3 --shot 1000000001:a.png
expect_2 "a 100 kB number" "not '1111111111" --frames "$(head -c 100000 /dev/zero | tr '\0' '1')"
expect_2 "an escape in an option" "not '\\x1b]0;title\\x07'" --frames $'\e]0;title\a'

# --shot targets that are no place for a picture: refused before the first
# pass, and left exactly as they were.
ln -s /dev/null "$work/to-null.png"
ln -s /dev/full "$work/to-full.png"
ln -s "$work/folder" "$work/to-folder.png"
ln -s "$work/nowhere" "$work/to-nowhere.png"
mkfifo "$work/fifo.png"
expect_2 "shot onto a link to /dev/null" "to-null.png: it is not a regular file" --frames 3 --shot "1:$work/to-null.png"
expect_2 "shot onto a link to /dev/full" "to-full.png: it is not a regular file" --frames 3 --shot "1:$work/to-full.png"
expect_2 "shot onto a link to a folder" "it is a folder" --frames 3 --shot "1:$work/to-folder.png"
expect_2 "shot onto a link to nothing" "leads nowhere" --frames 3 --shot "1:$work/to-nowhere.png"
expect_2 "shot onto a FIFO" "fifo.png: it is not a regular file" --frames 3 --shot "1:$work/fifo.png"
expect_2 "shot onto a folder" "folder: it is a folder" --frames 3 --shot "1:$work/folder"
expect_2 "shot into /proc" "cannot write /proc/version: cannot create a file in its folder" --frames 3 --shot 1:/proc/version
expect_2 "shot into a missing folder under /proc" "cannot write /proc/no-such-folder/shot.png" --frames 3 --shot 1:/proc/no-such-folder/shot.png
expect_2 "a good shot, then a bad one" "to-null.png" --frames 3 --shot "1:$work/good.png" --shot "2:$work/to-null.png"
[ "$(readlink "$work/to-null.png")" = /dev/null ] || fail "the link to /dev/null changed"
[ "$(readlink "$work/to-full.png")" = /dev/full ] || fail "the link to /dev/full changed"
[ "$(readlink "$work/to-folder.png")" = "$work/folder" ] || fail "the link to the folder changed"
[ "$(readlink "$work/to-nowhere.png")" = "$work/nowhere" ] || fail "the link to nothing changed"
[ -p "$work/fifo.png" ] || fail "the FIFO is gone"
[ -z "$(ls -A "$work/folder")" ] || fail "something was written into the folder"
[ ! -e "$work/good.png" ] && [ ! -e "$work/nowhere" ] || fail "a shot was written"
leftovers=$(find "$work" -name '.*' -newer "$work/fifo.png")
[ -z "$leftovers" ] || fail "temporary files were left: $leftovers"

# --trace: a stream (a character device, a FIFO) is fine; a folder is not,
# and a trace that cannot be written ends the run before its first pass.
timeout 60 "$sim" --frames 2 --trace /dev/null || fail "--trace /dev/null: status $?"
mkfifo "$work/trace-fifo"
timeout 60 cat "$work/trace-fifo" > "$work/from-fifo" &
reader=$!
timeout 60 "$sim" --frames 2 --trace "$work/trace-fifo" || fail "--trace onto a FIFO: status $?"
wait $reader
[ "$(wc -l < "$work/from-fifo")" -eq 3 ] || fail "the FIFO carried $(wc -l < "$work/from-fifo") trace lines"
err=$("$sim" --frames 2 --trace "$work/folder" 2>&1)
[ $? -eq 2 ] && grep -q "is a folder" <<< "$err" || fail "--trace onto a folder: $err"
ln -s /dev/full "$work/trace-full"
err=$("$sim" --frames 2 --trace "$work/trace-full" --shot "1:$work/pass1.png" 2>&1)
status=$?
[ "$status" -eq 2 ] && grep -q "cannot write .*trace-full: No space left on device" <<< "$err" ||
    fail "--trace onto /dev/full: status $status, said $err"
[ ! -e "$work/pass1.png" ] || fail "--trace onto /dev/full: pass 1 ran"
[ "$(readlink "$work/trace-full")" = /dev/full ] || fail "the link to /dev/full for the trace changed"
exit $failures
