#!/usr/bin/env bash
# Builds the Debian package, checks what it says about itself, unpacks it
# into a scratch folder and runs the packaged game from an empty folder.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/doromoka_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libpng16-16 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-kouzan-mouhitsu; do
    grep -q "$needed" <<< "$depends" || { echo "the package does not depend on $needed: $depends"; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/doromoka ./usr/share/doromoka/File/Graph/coin.png \
            ./usr/share/applications/doromoka.desktop ./usr/share/metainfo/doromoka.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/doromoka.png \
            ./usr/share/locale/en/LC_MESSAGES/doromoka.mo; do
    grep -q " $path\$" <<< "$contents" || { echo "the package lacks $path"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
mkdir "$work/empty"
cd "$work/empty"
SDL_AUDIODRIVER=dummy "$work/root/usr/bin/doromoka-sim" --frames 10 2> "$work/said"
[ ! -s "$work/said" ] || { echo "the packaged runner complained:"; cat "$work/said"; exit 1; }
[ -z "$(ls -A)" ] || { echo "the packaged runner wrote files"; exit 1; }
# Unpacked anywhere, the game finds its English catalogue beside itself.
"$work/root/usr/bin/doromoka" --lang en --help | grep -q "^Usage: doromoka" ||
    { echo "the packaged game does not speak English"; exit 1; }
