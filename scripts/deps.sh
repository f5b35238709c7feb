#!/usr/bin/env bash
# Makes sure the Debian packages the build, the game and the tests need are
# present. As root it installs what is missing; otherwise it prints the one
# apt-get command to run and fails.
#   deps.sh            building and playing the game (make play), nothing more
#   deps.sh --dev      and the asset generator, the benchmarks, clang-format
#   deps.sh --web      and the web build (Emscripten, stb, the font subsetter)
#   deps.sh --package  and Debian's packaging tools (make package)
#   deps.sh --windows  and the Windows cross-build (MinGW-w64, stb, msgfmt)
#   deps.sh --test     everything above and everything the tests use, the
#                      browser tests' npm packages (tests/web/package-lock.json)
#                      among them
set -euo pipefail

# What the game's build needs (debian/control's Build-Depends say the same)
# and the fonts it draws its texts with (the brush faces of the game's texts,
# the screen faces of the window's own).
packages=(
    build-essential cmake pkgconf gettext
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libasound2-dev libx11-dev
    libharfbuzz-dev libpng-dev libcurl4-openssl-dev nlohmann-json3-dev
    fonts-kouzan-mouhitsu fonts-kaushanscript fonts-ipafont-gothic fonts-dejavu-core
)
# The asset generator (LAME, FreeType, the contact sheet's IPAGothic), the
# tests' and benchmarks' libraries, and the formatter.
dev_packages=(clang-format libmp3lame-dev libfreetype-dev fonts-ipafont-gothic
              libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev)
# The score board server (doromoka-board), which `make web-serve` runs; its
# runs in SQLite or PostgreSQL (libpqxx).
board_packages=(libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libutf8proc-dev libssl-dev
                libpqxx-dev)
web_packages=(emscripten libstb-dev fonttools python3 python3-brotli nodejs "${board_packages[@]}")
package_packages=(debhelper dpkg-dev lintian "${board_packages[@]}")
# The programs for Windows: MinGW-w64's compilers with POSIX threads, stb
# for pictures and text, Python for making their icon; Wine runs them in
# the tests.
windows_packages=(g++-mingw-w64-x86-64-posix libstb-dev zip unzip python3)
case "${1:-}" in
    "") ;;
    --dev) packages+=("${dev_packages[@]}" "${board_packages[@]}") ;;
    --web) packages+=("${web_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --windows) packages+=("${windows_packages[@]}") ;;
    --test)
        # The end-to-end tests drive the real window on a virtual display (and
        # count its pictures with the DAMAGE extension),
        # with a window manager (openbox) for fullscreen; the browser tests
        # drive the web build in Debian's headless chromium; the font fault
        # test offers the game a Latin font alone; time: the runner tests
        # measure the memory a refusal takes; lintian, man,
        # desktop-file-validate and appstreamcli check what a distribution
        # takes, and the package tests build with Debian's tools; fontTools
        # builds the test fonts that carry proportional metrics; the board's
        # tests and `make bench-board` start throwaway PostgreSQL clusters, and one
        # runs Debian's nginx in front of a board; Wine (wine64) runs the
        # Windows programs.
        packages+=("${dev_packages[@]}" "${web_packages[@]}" "${package_packages[@]}"
                   "${windows_packages[@]}" wine wine64
                   xvfb xauth xdotool x11-utils libxdamage-dev imagemagick openbox clang libclang-rt-14-dev strace
                   fonts-dejavu-core time man-db desktop-file-utils appstream python3-fonttools
                   chromium postgresql nginx)
        ;;
    *) echo "usage: deps.sh [--dev | --web | --package | --windows | --test]" >&2; exit 2 ;;
esac

# The browser tests' npm packages, exactly as locked, once per change of the lock.
npm_packages() {
    local dir
    dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
    if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.installed-lock.json"; then
        echo "Installing the browser tests' npm packages (npm ci in tests/web)"
        (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
        cp "$dir/package-lock.json" "$dir/node_modules/.installed-lock.json"
    fi
}

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    [ "${1:-}" = "--test" ] && npm_packages
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
    [ "${1:-}" = "--test" ] && npm_packages
    exit 0
else
    echo "Missing packages. Please run:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
