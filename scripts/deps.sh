#!/usr/bin/env bash
# Makes sure the Debian packages the build, the game and the tests need are
# present. As root it installs what is missing; otherwise it prints the one
# apt-get command to run and fails.
#   deps.sh          the desktop build
#   deps.sh --web    and the web build (Emscripten, stb, the font subsetter)
#   deps.sh --test   and everything the tests use, the browser tests' npm
#                    packages (tests/web/package-lock.json) among them
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang-format
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libasound2-dev libx11-dev
    libharfbuzz-dev gettext
    fonts-kouzan-mouhitsu fonts-ipafont-gothic fonts-kaushanscript
    libgtest-dev libgmock-dev libbenchmark-dev libmp3lame-dev libpng-dev libfreetype-dev
    libxtst-dev
    libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libutf8proc-dev libssl-dev
)
web_packages=(emscripten libstb-dev fonttools python3 python3-brotli nodejs)
if [ "${1:-}" = "--web" ]; then
    packages+=("${web_packages[@]}")
fi
if [ "${1:-}" = "--test" ]; then
    # The end-to-end tests drive the real window on a virtual display, with a
    # window manager (openbox) for fullscreen; the browser tests drive the web
    # build in Debian's headless chromium; the font fault test offers the
    # game a Latin font alone; time: the runner tests measure the memory a
    # refusal takes; lintian, man, desktop-file-validate and appstreamcli
    # check what a distribution takes; fontTools builds the test fonts that
    # carry proportional metrics.
    packages+=(xvfb xauth xdotool x11-utils imagemagick openbox clang libclang-rt-14-dev python3 strace
               fonts-dejavu-core time lintian man-db desktop-file-utils appstream python3-fonttools
               "${web_packages[@]}" chromium)
fi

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
