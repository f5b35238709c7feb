#!/usr/bin/env bash
# The Windows game's session under Wine, against the Linux game on the same
# files: the kept runs in %APPDATA%\doromoka\runs (here a folder whose path
# holds Japanese, as a user name may), --scores on it empty and seeded,
# --replay best --trace giving the Linux runner's trace of that run, and
# the game's board sender (WinHTTP) sending a recorded round to a real board
# on 127.0.0.1, with one line for a closed port and for each bad --board;
# in the window, S at the title shows the table of kept runs, Esc goes
# back, and Z watches the first run.
#   wine_session_test.sh LINUX_GAME LINUX_SIM LINUX_SEND_PROBE BOARD DOROMOKA_EXE SEND_PROBE_EXE
#   (run by with-xvfb.sh)
# Wine runs in a throwaway prefix in a temporary folder, booted once.
set -uo pipefail
linux_game=$1
linux_sim=$2
linux_probe=$3
board_program=$4
game=$5
probe=$6
source "$(cd "$(dirname "$0")" && pwd)/wine_prefix.sh" "$game"
source "$(cd "$(dirname "$0")" && pwd)/wine_game.sh"
source "$(cd "$(dirname "$0")/../board" && pwd)/board_process.sh"
source "$(cd "$(dirname "$0")/../e2e" && pwd)/pixels.sh"
replays=$(cd "$(dirname "$0")/../replays" && pwd)
keys_sent=$(cd "$(dirname "$0")/../board" && pwd)/collect_then_stand.keys

# The roaming folder of the prefix's user moved to a folder whose path has
# Japanese in it: Windows then names it in %APPDATA% and to the shell alike.
# Wine reads it when its server starts again.
appdata="$work/ユーザー/Roaming"
mkdir -p "$appdata"
for key in "User Shell Folders" "Shell Folders"; do
    "$wine" reg add "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\$key" /v AppData \
        /d "$(winepath -w "$appdata")" /f >/dev/null 2>&1 || fail "cannot move the roaming folder"
done
wineserver -w
runs="$appdata/doromoka/runs"

# doromoka --scores on both systems, standard error in $work/said; the
# Linux game reads the same folder through XDG_DATA_HOME.
linux_scores() { XDG_DATA_HOME="$appdata" "$linux_game" --scores "$@" 2>>"$work/said"; }
windows_scores() { "$wine" "$game" --scores "$@" 2>>"$work/said"; }

# --- no run kept: the same line on both ---
for lang in ja en; do
    linux=$(linux_scores --lang $lang)
    windows=$(windows_scores --lang $lang)
    [ "$windows" = "$linux" ] || fail "--scores --lang $lang on no runs: Windows said '$windows', Linux '$linux'"
done
[ ! -e "$runs" ] || fail "--scores made the runs' folder"
echo "--scores with no run kept: $(windows_scores)"

# --- kept runs in the game's table, recordings beside it: the same table ---
mkdir -p "$runs"
cp "$replays/chase_punch_and_collect.keys" "$runs/run-20261216-064012.keys"
cp "$replays/whole_round_standing_still.keys" "$runs/run-20261217-101500.keys"
printf '# doromoka kept runs\n1200\tbad\t2026-12-17 10:15:00\t1.0.0\trun-20261217-101500.keys\n213400\tgood\t2026-12-16 06:40:12\t1.0.0\trun-20261216-064012.keys\n' \
    >"$runs/table.tsv"
for lang in ja en; do
    linux=$(linux_scores --lang $lang)
    windows=$(windows_scores --lang $lang)
    # All but the last line, which names the folder each system's way.
    [ "$(printf '%s\n' "$windows" | wc -l)" -eq 3 ] &&
        [ "$(printf '%s\n' "$windows" | head -n 2)" = "$(printf '%s\n' "$linux" | head -n 2)" ] ||
        fail "--scores --lang $lang: Windows listed
$windows
Linux listed
$linux"
done
printf '%s\n' "$windows" | tail -n 1 | grep -qF "$(winepath -w "$runs")" ||
    fail "--scores does not name the folder of the runs: $(printf '%s\n' "$windows" | tail -n 1)"
windows_scores --paths | head -n 1 | grep -qF "$(winepath -w "$runs/run-20261216-064012.keys")" ||
    fail "--scores --paths does not name the best run's recording: $(windows_scores --paths)"
[ ! -s "$work/said" ] || fail "--scores said: $(cat "$work/said")"
echo "--scores lists the kept runs as Linux does:"
windows_scores --lang en

# --- --replay best --trace: the best run in the window, traced as the
# Linux runner traces its recording; a replay keeps nothing ---
"$linux_sim" --keys "$runs/run-20261216-064012.keys" --trace "$work/linux.trace" 2>/dev/null ||
    fail "the Linux runner failed"
passes=$(wc -l <"$work/linux.trace")
trace="$work/再生.trace"
"$wine" "$game" --replay best --trace "$(winepath -w "$trace")" 2>"$work/replay.err" &
pid=$!
for _ in $(seq 1 120); do
    [ "$({ wc -l <"$trace"; } 2>/dev/null || echo 0)" -gt "$passes" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the replay ended by itself: $(head -c 400 "$work/replay.err")"
    sleep 0.25
done
window=$(xdotool search --onlyvisible --name 'ドロモカ' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the replay opened no window"
close_game
head -n "$passes" "$trace" | cmp -s - "$work/linux.trace" ||
    fail "--replay best did not trace the Linux runner's $passes lines"
[ "$(windows_scores | wc -l)" -eq 3 ] || fail "the replay changed the table: $(windows_scores)"
echo "--replay best traced the Linux runner's $passes lines of the best run"

# --- the title's table in the window: S shows the kept runs over the title
# dimmed (the first row lit, the second white, no third), Esc goes back to
# the title, S and Z watch the first run in the program started afresh
# (its command line the replay's, its window past the title at once), and
# the first program ends with the replay's status; a replay keeps nothing ---
table_start=$(date +%s.%N)
SDL_AUDIODRIVER=dummy "$linux_sim" --frames 240 --shot "240:$work/title.png" || fail "the Linux runner failed"
# (Its bottom rows are left out: the prompt to go on fades in there.)
convert "$work/title.png" -crop 640x424+0+0 +repage "$work/title-top.png"
convert "$work/title.png" -crop 40x480+0+0 +repage \
    -fx 'floor(u*255/4)/255 + floor(u*255/8)/255' "$work/dimmed-edge.png"
start_game "$game" "$work/table.err"
await_picture "$work/title-top.png" 640x424+0+0 || fail "the window does not show the title ($differ pixels differ)"
xdotool key --clearmodifiers s
await_picture "$work/dimmed-edge.png" 40x480+0+0 ||
    fail "S at the title: the window does not show the title dimmed ($differ pixels differ)"
import -window "$window" "$work/table.png" 2>/dev/null || fail "cannot read the window back"
lit=$(count_near "$work/table.png" "rgb(255,224,128)" 10% 520x26+60+107)
white=$(count_near "$work/table.png" white 20% 520x26+60+135)
third=$(count_near "$work/table.png" white 20% 520x26+60+163)
[ "$lit" -gt 40 ] && [ "$white" -gt 40 ] && [ "$third" -eq 0 ] ||
    fail "S at the title: the table's rows have $lit, $white and $third pixels of ink (lit, white, none)"
xdotool key --clearmodifiers Escape
await_picture "$work/title-top.png" 640x424+0+0 ||
    fail "Esc in the table: the title does not come back ($differ pixels differ)"
first=$window
xdotool key --clearmodifiers s
sleep 0.5
xdotool key --clearmodifiers z
# The replay's program, a child of the first, named by its command line.
watched=$(winepath -w "$runs/run-20261216-064012.keys")
watcher=
for _ in $(seq 1 60); do
    for proc in /proc/[0-9]*; do
        { tr '\0' ' ' <"$proc/cmdline"; } 2>/dev/null | grep -qF -- "--replay $watched" && watcher=${proc#/proc/}
    done
    [ -n "$watcher" ] && break
    sleep 0.25
done
[ -n "$watcher" ] || fail "Z in the table started no replay of the first run: $(head -c 400 "$work/table.err")"
window=
for _ in $(seq 1 60); do
    window=$(xdotool search --onlyvisible --name 'ドロモカ' 2>/dev/null | head -n 1)
    [ -n "$window" ] && [ "$window" != "$first" ] && break
    window=
    sleep 0.25
done
[ -n "$window" ] || fail "the replay opened no window of its own"
# Past the title: the run's script goes on at its fourth pass.
past=
for _ in $(seq 1 20); do
    sleep 0.25
    import -window "$window" "$work/watched.png" 2>/dev/null || continue
    convert "$work/watched.png" -crop 640x424+0+0 +repage "$work/watched.png"
    differ=$(compare -metric AE "$work/title-top.png" "$work/watched.png" null: 2>&1)
    [ "$differ" -gt 5000 ] 2>/dev/null && past=1 && break
done
[ -n "$past" ] || fail "the replay's window stays at the title ($differ pixels differ)"
kill -0 "$pid" 2>/dev/null || fail "the first program ended before the replay it started"
close_game
# Neither program says more than that there is no sound device here.
! grep -a '^doromoka' "$work/table.err" | grep -v 'no sound device' ||
    fail "the table and the replay said the lines above"
[ "$(windows_scores | wc -l)" -eq 3 ] || fail "watching changed the table: $(windows_scores)"
table_seconds=$(awk -v start="$table_start" -v end="$(date +%s.%N)" 'BEGIN { printf "%.1f", end - start }')
echo "S shows the table ($lit lit and $white white pixels of its two rows), Esc the title, Z watches the first run ($table_seconds s)"

# --- a round kept by the Windows game's writer (its thread, the folder's
# lock, the files replaced whole): the Linux game lists it first too ---
keep_probe="$(dirname "$probe")/keep_probe.exe"
rank=$("$wine" "$keep_probe" 300000 good "$(winepath -w "$replays/title_and_opening.keys")" 2>&1 | tr -d '\r')
[ "$rank" = 1 ] || fail "the Windows writer kept the run at '$rank', not rank 1"
for lang in ja en; do
    linux=$(linux_scores --lang $lang)
    windows=$(windows_scores --lang $lang)
    [ "$(printf '%s\n' "$windows" | wc -l)" -eq 4 ] &&
        [ "$(printf '%s\n' "$windows" | head -n 3)" = "$(printf '%s\n' "$linux" | head -n 3)" ] ||
        fail "after a run kept on Windows, --scores --lang $lang: Windows listed
$windows
Linux listed
$linux"
done
kept=$(printf '%s\n' "$linux" | head -n 1 | awk '{ print $NF }')
cmp -s "$runs/$kept" "$replays/title_and_opening.keys" || fail "the recording kept is not the one handed over"
[ "$(find "$runs" -type f ! -name '.lock' | wc -l)" -eq 4 ] ||
    fail "the runs' folder holds more than the table and three recordings: $(ls -A "$runs")"
echo "a run kept on Windows is listed first on both: $(printf '%s\n' "$linux" | head -n 1)"

# --- the programs unpacked in a folder whose path has Japanese in it (a
# user's Downloads): they read their fonts, catalogues and pictures there ---
unpacked="$work/ダウンロード/doromoka"
mkdir -p "$unpacked"
cp -r "$game" "$(dirname "$game")/doromoka-sim.exe" "$(dirname "$game")/fonts" "$(dirname "$game")/locale" \
    "$replays/../../File" "$unpacked/"
[ "$("$wine" "$unpacked/doromoka.exe" --scores --lang en 2>&1 | head -n 1)" = "$(linux_scores --lang en | head -n 1)" ] ||
    fail "unpacked under a Japanese name, --scores --lang en said: $("$wine" "$unpacked/doromoka.exe" --scores --lang en 2>&1)"
SDL_AUDIODRIVER=dummy "$linux_sim" --lang en --keys "$replays/title_and_opening.keys" --shot "600:$work/linux.png" ||
    fail "the Linux runner failed"
(cd "$work" && "$wine" "$unpacked/doromoka-sim.exe" --lang en --keys "$(winepath -w "$replays/title_and_opening.keys")" \
    --shot 600:windows.png 2>"$work/unpacked.err") || fail "the runner unpacked there failed: $(cat "$work/unpacked.err")"
differ=$(compare -metric AE "$work/linux.png" "$work/windows.png" null: 2>&1)
[ "$differ" = 0 ] && [ ! -s "$work/unpacked.err" ] ||
    fail "unpacked under a Japanese name, the opening differs in $differ pixels; it said: $(cat "$work/unpacked.err")"
echo "unpacked under a Japanese name: the English catalogue and the opening's text as on Linux"

# --- --board read as Linux reads it: a bad address refused in its one
# line, a good one taken (then the missing --data folder is the line) ---
for url in "ftp://127.0.0.1/" "http://" "127.0.0.1:8000" "http://a b/" "http://host:8a/" \
    "http://[::1]:8000/" "HTTP://user@例え.jp:81/sub/?q=1#f"; do
    linux=$("$linux_game" --no-settings --data nowhere --board "$url" 2>&1 >/dev/null)
    linux_status=$?
    windows=$("$wine" "$game" --no-settings --data nowhere --board "$url" 2>&1 >/dev/null)
    windows_status=$?
    [ "$windows_status" -eq 2 ] && [ "$linux_status" -eq 2 ] && [ "$windows" = "$linux" ] ||
        fail "--board $url: Windows said '$windows' ($windows_status), Linux '$linux' ($linux_status)"
done
echo "--board takes and refuses what Linux does: $windows"

# --- the game's sender to a real board: accepted, in the line Linux says;
# a closed port: one line ---
board_pid=
hole_pid=
stop_board() {
    for helper in $board_pid $hole_pid; do
        kill "$helper" 2>/dev/null && wait "$helper" 2>/dev/null
    done
    wine_cleanup
}
trap stop_board EXIT
start_board "$board_program" "$work"
# (The probe is a console program: its lines end in CR LF.)
shown=$("$wine" "$probe" "$board" ウィンドウズ "$(winepath -w "$keys_sent")" 30 2>"$work/sent.err" | tr -d '\r')
said=$(tr -d '\r' <"$work/sent.err")
yen=$(printf '%s\n' "$shown" | sed -n 's/^ボードに1位で載った（\([0-9]*\)円）$/\1/p')
[ -n "$yen" ] || fail "the board's answer shown: '$shown'"
[ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] &&
    printf '%s\n' "$said" | grep -qxE "doromoka: board: $shown: run 1 at $board, (good|bad) ending" ||
    fail "the send said: $said"
# The same recording from the Linux sender: the board has it, at that yen.
linux_shown=$("$linux_probe" "$board" リナックス "$keys_sent" 30 2>/dev/null)
[ "$linux_shown" = "もうボードに載っている（1位、${yen}円）" ] ||
    fail "the Linux sender was told '$linux_shown' after Windows's '$shown'"
echo "sent through WinHTTP: $said"

closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
shown=$("$wine" "$probe" "http://127.0.0.1:$closed/" ウィンドウズ "$(winepath -w "$keys_sent")" 30 2>"$work/closed.err" |
    tr -d '\r')
said=$(tr -d '\r' <"$work/closed.err")
[ "$shown" = "ボードに届かなかった" ] && [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] &&
    printf '%s\n' "$said" | grep -qx "doromoka: board: ボードに届かなかった: .* (http://127.0.0.1:$closed/)" ||
    fail "a closed port: shown '$shown', said '$said'"
echo "a closed port: $said"

# A board that takes the connection and never answers: the sender's end
# gives the send up after its short wait, in one line.
start_silent_board "$work"
start=$(date +%s)
shown=$("$wine" "$probe" "$hole" ウィンドウズ "$(winepath -w "$keys_sent")" 1 2>"$work/hole.err" |
    tr -d '\r')
took=$(($(date +%s) - start))
said=$(tr -d '\r' <"$work/hole.err")
[ -z "$shown" ] && [ "$took" -le 15 ] && [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] &&
    printf '%s\n' "$said" | grep -q "the game closed before the board answered" ||
    fail "a silent board: it took $took s, showed '$shown', said '$said'"
echo "a silent board is given up at the end in $took s: $said"
echo "PASS (booting Wine took $boot_seconds s)"
