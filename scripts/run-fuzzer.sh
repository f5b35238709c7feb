#!/usr/bin/env bash
# Fuzzes the kit's picture and sheet loading for a bounded time.
#
#   scripts/run-fuzzer.sh BUILD_FOLDER [SECONDS]   (default 60 s, or $FUZZ_SECONDS)
#
# The corpus grows in BUILD_FOLDER/fuzz-corpus from seed pictures made here
# (every PNG colour type, bit depth and interlacing, at sheet-like sizes);
# inputs that crash, leak or run out of memory are kept in
# BUILD_FOLDER/fuzz-findings. Exits non-zero when libFuzzer found something.
set -euo pipefail
build=${1:?usage: run-fuzzer.sh BUILD_FOLDER [SECONDS]}
seconds=${2:-${FUZZ_SECONDS:-60}}
target="$build/fuzz/fuzz_image_load"
[ -x "$target" ] || { echo "no $target: build it first (make fuzz)" >&2; exit 2; }
command -v convert >/dev/null || { echo "ImageMagick's convert is needed for the seeds" >&2; exit 2; }

corpus="$build/fuzz-corpus"
findings="$build/fuzz-findings"
mkdir -p "$corpus" "$findings"

# Seeds: small pictures of every kind the decoder has a path for.
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
gradient() { convert -size "$1" gradient:red-blue "${@:2}"; }
gradient 1x1 "PNG32:$seeds/rgba-1x1.png"
gradient 64x64 -alpha set -channel A -evaluate set 50% "PNG32:$seeds/rgba-64x64.png"
gradient 32x32 "PNG24:$seeds/rgb-32x32.png"
gradient 12x9 -depth 16 "PNG48:$seeds/rgb16-12x9.png"
gradient 20x20 -alpha set -depth 16 "PNG64:$seeds/rgba16-20x20.png"
gradient 33x17 -colorspace Gray "PNG8:$seeds/gray-33x17.png"
gradient 16x16 -colors 4 "PNG8:$seeds/palette-16x16.png"
gradient 10x10 -colorspace Gray -alpha set "PNG:$seeds/gray-alpha-10x10.png"
convert -size 8x8 pattern:checkerboard -monochrome "$seeds/mono-8x8.png"
gradient 48x24 -interlace PNG "PNG32:$seeds/interlaced-48x24.png"
gradient 128x32 "PNG32:$seeds/strip-128x32.png"
# The size bound (kit/raster/picture_limits.h): at it, one past it on a side
# and in all, and a header declaring a huge picture.
convert -size 2048x1 xc:red "PNG32:$seeds/widest-2048x1.png"
convert -size 2049x1 xc:red "PNG32:$seeds/too-wide-2049x1.png"
convert -size 2048x512 xc:red "PNG24:$seeds/largest-2048x512.png"
convert -size 1025x1024 xc:red "PNG24:$seeds/too-many-pixels-1025x1024.png"
python3 - "$seeds/huge-header.png" <<'EOF'
import struct, sys, zlib
def chunk(name, data):
    return struct.pack('>I', len(data)) + name + data + struct.pack('>I', zlib.crc32(name + data))
ihdr = struct.pack('>IIBBBBB', 16384, 16384, 8, 6, 0, 0, 0)
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
                              chunk(b'IDAT', zlib.compress(bytes(65537))) + chunk(b'IEND', b''))
EOF
cp -n "$seeds"/*.png "$corpus/"

echo "Fuzzing the picture loading for ${seconds} s (corpus: $corpus, findings: $findings)"
status=0
"$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=20 \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" || status=$?
found=$(find "$findings" -type f | wc -l)
echo "Corpus: $(find "$corpus" -type f | wc -l) inputs; findings: $found"
exit $status
