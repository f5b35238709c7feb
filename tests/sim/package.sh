#!/usr/bin/env bash
# Builds the Debian package as `make package` does, in a scratch tree, and
# checks it as a distribution would: lintian finds no error or warning, the
# programs are hardened and stripped and sit where Debian's games go, the
# package depends on SDL and the fonts, and the unpacked game runs from an
# empty folder.
#
#   package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$source_dir"
DEB_BUILD_MAINT_OPTIONS=hardening=+all ./scripts/package.sh "$build" >"$work/built" 2>&1 ||
    { cat "$work/built"; exit 1; }
deb=$(ls "$build"/doromoka_*.deb)

findings=$(lintian --fail-on none "$deb" 2>&1 | grep -E '^(E|W):' || true)
[ -z "$findings" ] || { echo "lintian:"; echo "$findings"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libpng16-16 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-kouzan-mouhitsu; do
    grep -q "$needed" <<< "$depends" || { echo "the package does not depend on $needed: $depends"; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for path in ./usr/games/doromoka ./usr/games/doromoka-sim \
            ./usr/share/games/doromoka/File/Graph/coin.png \
            ./usr/share/applications/doromoka.desktop ./usr/share/metainfo/doromoka.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/doromoka.png \
            ./usr/share/man/man6/doromoka.6.gz ./usr/share/man/man6/doromoka-sim.6.gz \
            ./usr/share/doc/doromoka/copyright ./usr/share/doc/doromoka/changelog.gz \
            ./usr/share/locale/en/LC_MESSAGES/doromoka.mo; do
    grep -q " $path\$" <<< "$contents" || { echo "the package lacks $path"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
for program in doromoka doromoka-sim; do
    binary=$work/root/usr/games/$program
    headers=$(readelf -dW "$binary")
    symbols=$(readelf -sW --dyn-syms "$binary")
    grep -q 'BIND_NOW\|FLAGS.*NOW' <<< "$headers" || { echo "$program: no immediate binding"; exit 1; }
    grep -q '__stack_chk_fail' <<< "$symbols" || { echo "$program: no stack protector"; exit 1; }
    grep -q '__[a-z]*_chk@' <<< "$symbols" || { echo "$program: no fortified functions"; exit 1; }
    [ -z "$(readelf -SW "$binary" | grep -E '\.(symtab|debug_info)')" ] ||
        { echo "$program: not stripped"; exit 1; }
done

mkdir "$work/empty"
cd "$work/empty"
SDL_AUDIODRIVER=dummy "$work/root/usr/games/doromoka-sim" --frames 10 2> "$work/said"
[ ! -s "$work/said" ] || { echo "the packaged runner complained:"; cat "$work/said"; exit 1; }
[ -z "$(ls -A)" ] || { echo "the packaged runner wrote files"; exit 1; }
# Unpacked anywhere, the game finds its English catalogue beside itself.
"$work/root/usr/games/doromoka" --lang en --help | grep -q "^Usage: doromoka" ||
    { echo "the packaged game does not speak English"; exit 1; }
