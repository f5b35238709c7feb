#!/usr/bin/env bash
# Builds the Debian package in its own build tree: compiled with the flags
# dpkg-buildflags gives (stack protector, fortified functions, full RELRO and
# immediate binding when DEB_BUILD_MAINT_OPTIONS=hardening=+all), installed
# where Debian puts games, stripped.
#
#   scripts/package.sh BUILD_DIR [JOBS]
set -euo pipefail
build=$1
jobs=${2:-$(nproc)}

flags() { dpkg-buildflags --get "$1"; }
CFLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" \
CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
LDFLAGS="$(flags LDFLAGS)" \
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_TESTS=OFF -DDOROMOKA_ASSETGEN=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DDOROMOKA_INSTALL_BINDIR=games \
    -DDOROMOKA_INSTALL_DATADIR=share/games/doromoka >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/doromoka_*.deb
