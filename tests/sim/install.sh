#!/usr/bin/env bash
# Installs into a fresh prefix, then runs the installed programs from an
# empty folder: they find their pictures and sounds, and write nothing.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/doromoka bin/doromoka-sim share/doromoka/File/Graph/coin.png share/man/man6/doromoka.6.gz \
         share/man/man1/doromoka-sim.1.gz share/applications/doromoka.desktop share/metainfo/doromoka.metainfo.xml \
         share/locale/en/LC_MESSAGES/doromoka.mo; do
    [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

mkdir "$work/empty"
cd "$work/empty"
before=$(find "$work/prefix" -newer "$work/prefix/bin/doromoka" | sort)
SDL_AUDIODRIVER=dummy "$work/prefix/bin/doromoka-sim" --frames 30 2> "$work/said"
if [ -s "$work/said" ]; then
    echo "the installed runner complained:"
    cat "$work/said"
    exit 1
fi
[ -z "$(ls -A "$work/empty")" ] || { echo "files written into the current folder"; ls -A; exit 1; }
after=$(find "$work/prefix" -newer "$work/prefix/bin/doromoka" | sort)
[ "$before" = "$after" ] || { echo "files changed in the installed tree"; exit 1; }
"$work/prefix/bin/doromoka" --version >/dev/null
# The installed game finds its catalogues under share/locale, from anywhere.
[ "$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 "$work/prefix/bin/doromoka" --help |
    head -n 1)" = "Usage: doromoka [OPTION]..." ] || { echo "the installed game speaks no English"; exit 1; }
