#!/usr/bin/env bash
# doromoka-sim answers --help and --version, runs as many passes as its key
# script holds when --frames is not given, and takes its seed from the
# script's seed line unless --seed says otherwise.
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

for flag in --help -h; do
    help=$("$sim" $flag 2> "$work/said") || fail "$flag status $?"
    [ ! -s "$work/said" ] || fail "$flag wrote to standard error"
    for word in "--frames N" "--seed S" "--keys FILE" "--trace FILE" "--shot PASS:FILE.png" \
                "--version" "# seed: S" "4194304 bytes"; do
        grep -qF -- "$word" <<< "$help" || fail "$flag does not mention $word"
    done
done
version=$("$sim" --version) || fail "--version status $?"
grep -Eq '^doromoka-sim [0-9]+\.[0-9]+\.[0-9]+$' <<< "$version" || fail "--version said $version"

# Into the game, then walk and punch about: the seed decides the round.
cat > "$work/moves" <<'KEYS'
2
1 Z
2
1 Z
40 RIGHT DOWN
1 Z
10
36 Z
30 LEFT
1 Z
KEYS
passes=124
run() {
    local out=$1
    shift
    "$sim" --trace "$work/$out" "$@" || fail "run $out: status $?"
}

# Without --frames: one pass per counted line, 124 in all, and a trace line each.
run plain7 --keys "$work/moves" --seed 7
[ "$(wc -l < "$work/plain7")" -eq $((passes + 1)) ] || fail "without --frames: $(wc -l < "$work/plain7") trace lines"
grep -q '"scene":"Game"' "$work/plain7" || fail "the round never started"
run plain8 --keys "$work/moves" --seed 8
cmp -s "$work/plain7" "$work/plain8" && fail "seeds 7 and 8 gave the same trace"
run frames7 --keys "$work/moves" --seed 7 --frames $passes
cmp -s "$work/plain7" "$work/frames7" || fail "--frames $passes is not the same run"
run shot --keys "$work/moves" --shot "$passes:$work/last.png"
[ -s "$work/last.png" ] || fail "no shot of the last pass"
err=$("$sim" --keys "$work/moves" --shot "$((passes + 1)):$work/past.png" 2>&1 >/dev/null)
[ $? -eq 2 ] && grep -q "past the last pass ($passes)" <<< "$err" || fail "shot past the script's end: $err"
[ ! -e "$work/past.png" ] || fail "a shot past the end was written"

# The seed line: used, overridden by --seed, and only the first one counts;
# a malformed one refuses the script, naming its line.
{ echo "# seed: 7"; cat "$work/moves"; } > "$work/seeded7"
{ echo "# recorded"; echo "# seed: 7"; echo "# seed: 8"; cat "$work/moves"; } > "$work/seeded78"
{ echo "# seed: 8x"; cat "$work/moves"; } > "$work/malformed"
run line7 --keys "$work/seeded7"
cmp -s "$work/plain7" "$work/line7" || fail "the seed line was not used"
run line7s8 --keys "$work/seeded7" --seed 8
cmp -s "$work/plain8" "$work/line7s8" || fail "--seed did not win over the seed line"
run line78 --keys "$work/seeded78"
cmp -s "$work/plain7" "$work/line78" || fail "not the first seed line counted"
err=$("$sim" --keys "$work/malformed" --trace "$work/malformed.trace" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <<< "$err")" -eq 1 ] && grep -qF "line 1: '# seed: 8x' is not a seed line" <<< "$err" ||
    fail "a malformed seed line: status $status, said: $err"
[ ! -e "$work/malformed.trace" ] || fail "a malformed seed line still ran"

# Neither --frames nor --keys: nothing says how long to run.
err=$("$sim" --seed 3 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <<< "$err")" -eq 1 ] && grep -q -- "--frames N is required" <<< "$err" ||
    fail "no --frames and no --keys: status $status, said: $err"
exit $failures
