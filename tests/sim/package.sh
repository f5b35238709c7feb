#!/usr/bin/env bash
# Builds the Debian packages as `make package` does (dpkg-buildpackage in a
# clean copy of the tree), the source package too, and checks them as a
# distribution would: lintian --pedantic finds nothing but what the
# overrides explain; the game sits where Debian's games go and the runner in
# /usr/bin, each with its manual in its section; the programs are hardened
# and stripped and carry no path of the build; the unpacked game and runner
# run from an empty folder. Then it builds them again in another folder and
# compares the two sets byte for byte.
#
#   package.sh SOURCE_DIR WORK_DIR [JOBS]
set -euo pipefail
source_dir=$1
work=$2
jobs=${3:-$(nproc)}
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"/second "$work"/root "$work"/empty' EXIT
fail() { echo "FAIL: $*"; exit 1; }

build() {
    "$source_dir/scripts/package.sh" "$work/$1" "$jobs" "${2:-}" >"$work/$1.log" 2>&1 ||
        { tail -n 40 "$work/$1.log"; fail "dpkg-buildpackage failed in $work/$1 (log: $work/$1.log)"; }
}
build first --source
cd "$work/first"
game_deb=$(ls doromoka_*.deb)
tools_deb=$(ls doromoka-tools_*.deb)
board_deb=$(ls doromoka-board_*.deb)
[ -f doromoka_*.dsc ] || fail "no source package"

# lintian on the .changes checks the source and every binary package. The
# placeholder maintainer address is overridden in the source and the two
# packages (debian/*lintian-overrides say why); the debug symbol packages
# and the .changes file take no overrides, so it is let through there alone.
placeholder='^E: doromoka(-tools-dbgsym|-board-dbgsym|-dbgsym| changes): bogus-mail-host (Maintainer|Changed-By) doromoka@localhost$'
findings=$(lintian --pedantic --info --display-experimental --fail-on none ./*.changes 2>&1 |
           grep -E '^[EWIPX]:' | grep -vE "$placeholder" || true)
[ -z "$findings" ] || { echo "lintian:"; echo "$findings"; exit 1; }

depends=$(dpkg-deb -f "$game_deb" Depends)
for needed in libsdl2-2.0-0 libpng16-16 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-kouzan-mouhitsu; do
    grep -q "$needed" <<< "$depends" || fail "doromoka does not depend on $needed: $depends"
done
grep -q 'doromoka (= ' <<< "$(dpkg-deb -f "$tools_deb" Depends)" ||
    fail "doromoka-tools does not depend on the very same doromoka"
[ "$(dpkg-deb -f "$game_deb" Section)" = games ] || fail "doromoka is not in the section games"

# contains DEB PATH...: the package holds each path.
contains() {
    local deb=$1 contents path
    shift
    contents=$(dpkg-deb -c "$deb")
    for path in "$@"; do
        grep -q " $path\$" <<< "$contents" || fail "$deb lacks $path"
    done
}
contains "$game_deb" ./usr/games/doromoka ./usr/share/games/doromoka/File/Graph/coin.png \
    ./usr/share/applications/doromoka.desktop ./usr/share/metainfo/doromoka.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/doromoka.png ./usr/share/man/man6/doromoka.6.gz \
    ./usr/share/doc/doromoka/copyright ./usr/share/doc/doromoka/changelog.gz \
    ./usr/share/locale/en/LC_MESSAGES/doromoka.mo
contains "$tools_deb" ./usr/bin/doromoka-sim ./usr/share/man/man1/doromoka-sim.1.gz \
    ./usr/share/doc/doromoka-tools/copyright ./usr/share/doc/doromoka-tools/runner.md.gz
contains "$board_deb" ./usr/bin/doromoka-board ./usr/share/man/man6/doromoka-board.6.gz \
    ./usr/share/doc/doromoka-board/copyright \
    ./usr/share/doc/doromoka-board/examples/nginx-doromoka-board.conf
board_depends=$(dpkg-deb -f "$board_deb" Depends)
grep -q 'libpqxx' <<< "$board_depends" ||
    fail "doromoka-board does not depend on libpqxx, which the board stores runs in PostgreSQL with"
# The server carries none of the desktop's libraries, nor the game.
if grep -qE 'libsdl2|libx11|libasound|libharfbuzz|libpng|doromoka' <<< "$board_depends"; then
    fail "doromoka-board depends on the desktop's libraries: $board_depends"
fi
if dpkg-deb -c "$tools_deb" | grep -q 'doromoka-board'; then fail "doromoka-tools holds the board"; fi
if dpkg-deb -c "$game_deb" | grep -q 'doromoka-sim'; then fail "doromoka holds the runner"; fi
if dpkg-deb -c "$game_deb" | grep -q 'doromoka-board'; then fail "doromoka holds the board"; fi

mkdir "$work/root"
dpkg-deb -x "$game_deb" "$work/root"
dpkg-deb -x "$tools_deb" "$work/root"
for binary in "$work/root/usr/games/doromoka" "$work/root/usr/bin/doromoka-sim"; do
    program=$(basename "$binary")
    headers=$(readelf -dW "$binary")
    symbols=$(readelf -sW --dyn-syms "$binary")
    grep -q 'BIND_NOW\|FLAGS.*NOW' <<< "$headers" || fail "$program: no immediate binding"
    grep -q '__stack_chk_fail' <<< "$symbols" || fail "$program: no stack protector"
    grep -q '__[a-z]*_chk@' <<< "$symbols" || fail "$program: no fortified functions"
    [ -z "$(readelf -SW "$binary" | grep -E '\.(symtab|debug_info)')" ] || fail "$program: not stripped"
done
# Neither the programs nor the data name the folder they were built in.
if grep -rlF "$work" "$work/root"; then fail "the packages name the build folder"; fi

# Unpacked anywhere, the runner finds the data beside it and writes nothing,
# and the game speaks English from its catalogue.
mkdir "$work/empty"
cd "$work/empty"
SDL_AUDIODRIVER=dummy "$work/root/usr/bin/doromoka-sim" --frames 10 --trace "$work/trace" 2>"$work/said"
[ ! -s "$work/said" ] || { cat "$work/said"; fail "the packaged runner complained"; }
[ -z "$(ls -A)" ] || fail "the packaged runner wrote files"
head -n 1 "$work/trace" | grep -qF '["play","File/Sound/BGM/RezededeTitle.mp3",3]' ||
    fail "the packaged runner did not play the title music"
"$work/root/usr/games/doromoka" --lang en --help | grep -q "^Usage: doromoka" ||
    fail "the packaged game does not speak English"

# Reproducible: built again in another folder, every package is the same,
# byte for byte.
build second
for package in "$work"/first/*.deb "$work"/first/*.ddeb; do
    [ -e "$package" ] || continue
    name=$(basename "$package")
    if ! cmp -s "$package" "$work/second/$name"; then
        # Which files differ, as a lead.
        mkdir -p "$work/second/a" "$work/second/b"
        dpkg-deb -R "$package" "$work/second/a" && dpkg-deb -R "$work/second/$name" "$work/second/b" &&
            { diff -rq "$work/second/a" "$work/second/b" | head -n 20 || true; }
        fail "$name differs between two builds"
    fi
done
echo "ok: $game_deb, $tools_deb and $board_deb pass lintian --pedantic, are hardened and reproducible"
