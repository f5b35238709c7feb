#!/usr/bin/env bash
# Makes sure the Debian packages the build, the game and the tests need are
# present. As root it installs what is missing; otherwise it prints the one
# apt-get command to run and fails.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang-format
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libasound2-dev libx11-dev
    libharfbuzz-dev gettext
    fonts-kouzan-mouhitsu fonts-ipafont-gothic fonts-kaushanscript
    libgtest-dev libgmock-dev libbenchmark-dev libmp3lame-dev libpng-dev libfreetype-dev
    libxtst-dev
)
if [ "${1:-}" = "--test" ]; then
    # The end-to-end tests drive the real window on a virtual display, with a
    # window manager (openbox) for fullscreen; the
    # font fault test offers the game a Latin font alone; time: the runner
    # tests measure the memory a refusal takes; lintian, man,
    # desktop-file-validate and appstreamcli check what a distribution takes;
    # fontTools builds the test fonts that carry proportional metrics.
    packages+=(xvfb xauth xdotool x11-utils imagemagick openbox clang libclang-rt-14-dev python3 strace
               fonts-dejavu-core time lintian man-db desktop-file-utils appstream python3-fonttools)
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Please run:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
