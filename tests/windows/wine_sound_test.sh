#!/usr/bin/env bash
# The game's sound on Windows, under Wine (one throwaway prefix):
#  - every File/*.mp3 decoded through the ACM (sound_figures.exe) is as
#    long as SDL_mixer's decoding of it on Linux (sound_figures) within
#    1 ms, and as loud (RMS, peak, and the first 10 ms) within 0.1 dB;
#  - doromoka.exe plays: with ALSA's default device a file (a temporary
#    HOME's .asoundrc, Wine's winealsa.drv), the title's music is written
#    there, not silent and under the limiter's ceiling of -1 dBFS; a copy
#    whose coin sound is broken names it in one line and plays on;
#  - with no sound driver at all (winealsa.drv and winepulse.drv off) it
#    says so in one line and shows the title as the Linux runner draws it.
#   wine_sound_test.sh LINUX_FIGURES WINDOWS_FIGURES LINUX_SIM DOROMOKA_EXE
# (run by with-xvfb.sh, from the source folder)
set -uo pipefail
linux_figures=$1
windows_figures=$2
linux_sim=$3
game=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_prefix.sh" "$game"
source "$here/wine_game.sh"
overrides=$WINEDLLOVERRIDES
echo "the prefix booted in $boot_seconds s"

mapfile -t sounds < <(find File -name '*.mp3' | sort)
[ "${#sounds[@]}" -gt 0 ] || fail "no sound files under File/"
SDL_AUDIODRIVER=dummy "$linux_figures" "${sounds[@]}" > "$work/linux.txt" ||
    fail "SDL_mixer cannot decode them: $(head -c 400 "$work/linux.txt")"
"$wine" "$windows_figures" "${sounds[@]}" > "$work/windows.txt" 2> "$work/figures.err" ||
    fail "the ACM cannot decode them: $(tr -d '\r' < "$work/windows.txt" | head -c 400)"
python3 - "$work/linux.txt" "$work/windows.txt" <<'PY' || exit 1
import sys
def read(path):
    rows = {}
    for line in open(path, encoding="utf-8"):
        words = line.replace("\r", "").split()
        rows[words[0]] = dict(zip(words[1::2], map(float, words[2::2])))
    return rows
linux, windows = read(sys.argv[1]), read(sys.argv[2])
bad = []
for path, want in sorted(linux.items()):
    got = windows.get(path)
    if got is None:
        bad.append(f"{path}: not decoded on Windows")
        continue
    if got["rate"] != want["rate"] or abs(got["frames"] - want["frames"]) > want["rate"] / 1000:
        bad.append(f"{path}: {got['frames']:.0f} frames at {got['rate']:.0f} Hz, "
                   f"on Linux {want['frames']:.0f} at {want['rate']:.0f}")
    for figure in ("rms", "peak", "onset"):
        if abs(got[figure] - want[figure]) > 0.1:
            bad.append(f"{path}: {figure} {got[figure]} dBFS, on Linux {want[figure]}")
if bad:
    print("FAIL: the ACM's decoding differs from SDL_mixer's:\n" + "\n".join(bad))
    sys.exit(1)
print(f"{len(linux)} sound files decode through the ACM as through SDL_mixer")
PY

# The game on ALSA's file plugin (over its null device): what it plays is
# written to played.wav. It runs from a copy whose first coin sound begins
# as an MP3 file does and then holds no sound.
mkdir -p "$work/home"
cat > "$work/home/.asoundrc" <<ASOUND
pcm.!default {
    type file
    slave.pcm "null"
    file "$work/played.wav"
    format "wav"
}
ASOUND
mkdir -p "$work/copy"
cp -r "$game" "$(dirname "$game")/fonts" File "$work/copy/"
head -c 4 File/Sound/money1.mp3 > "$work/copy/File/Sound/money1.mp3"
head -c 3000 /dev/zero >> "$work/copy/File/Sound/money1.mp3"
export HOME=$work/home WINEDLLOVERRIDES="$overrides;winepulse.drv=d"
start_game "$work/copy/$(basename "$game")" "$work/played.err"
sleep 2
close_game
said=$(tr -d '\r' < "$work/played.err" | grep "doromoka:")
[ "$said" = "doromoka: cannot load File/Sound/money1.mp3: no sound in the MP3 file" ] ||
    fail "with a device and a broken coin sound it said: $(head -c 400 <<< "$said")"
echo "$said"
python3 - "$work/played.wav" <<'PY' || exit 1
import array, math, struct, sys
data = open(sys.argv[1], "rb").read()
if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
    sys.exit(f"FAIL: nothing was played into the device ({len(data)} bytes)")
at, kind, bits, rate, body = 12, None, None, None, b""
while at + 8 <= len(data):
    name, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
    if name == b"fmt ":
        kind, _, rate, _, _, bits = struct.unpack("<HHIIHH", data[at + 8:at + 24])
    elif name == b"data":
        body = data[at + 8:at + 8 + size] if size and size < 0xFFFFFFF0 else data[at + 8:]
        break
    at += 8 + size + (size & 1)
# Wine hands ALSA the game's float samples, which ALSA's file plugin labels
# as PCM all the same.
if bits == 32 and kind in (1, 3):
    samples = array.array("f", body[:len(body) // 4 * 4])
elif (kind, bits) == (1, 16):
    samples = [s / 32768 for s in array.array("h", body[:len(body) // 2 * 2])]
else:
    sys.exit(f"FAIL: the device was opened as format {kind} of {bits} bits")
peak = max(map(abs, samples), default=0)
rms = math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))
db = lambda v: 20 * math.log10(v) if v > 0 else -999
print(f"the device got {len(samples) / 2 / rate:.1f} s at {rate} Hz: "
      f"RMS {db(rms):.2f} dBFS, peak {db(peak):.2f} dBFS")
if rms < 10 ** (-40 / 20):
    sys.exit("FAIL: what the game played is silent")
if peak > 0.891 * 1.01:
    sys.exit(f"FAIL: the sound passes the ceiling of -1 dBFS (peak {db(peak):.2f} dBFS)")
PY

# No sound driver: one line, and the title all the same.
SDL_AUDIODRIVER=dummy "$linux_sim" --frames 240 --shot "240:$work/title.png" ||
    fail "the Linux runner failed"
export WINEDLLOVERRIDES="$overrides;winealsa.drv,winepulse.drv=d"
start_game "$game" "$work/silent.err"
await_picture "$work/title.png" || fail "without a sound device the window does not show the title ($differ pixels differ)"
close_game
said=$(tr -d '\r' < "$work/silent.err" | grep "sound")
[ "$(grep -c "sound" <<< "$said")" -eq 1 ] && grep -qx "doromoka: no sound device (.*); playing silent" <<< "$said" ||
    fail "without a sound device it said: $(head -c 400 "$work/silent.err")"
echo "without a sound device: $said; the title shows"
echo "PASS"
