#!/usr/bin/env bash
# Builds the Debian packages from debian/ with Debian's own tools, in a clean
# copy of the source tree, so that nothing of a build tree or an editor's
# leftovers gets in and nothing is written outside OUT_DIR:
#   OUT_DIR/doromoka_VERSION_ARCH.deb, doromoka-tools_VERSION_ARCH.deb,
#   doromoka-board_VERSION_ARCH.deb (and
#   their -dbgsym .ddeb files, the .buildinfo and the .changes).
# With --source it builds the source package (OUT_DIR/doromoka_VERSION.dsc
# and .tar.xz) as well.
#
#   scripts/package.sh OUT_DIR [JOBS] [--source]
set -euo pipefail
out=$1
jobs=${2:-$(nproc)}
what=-b
[ "${3:-}" = "--source" ] && what=
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)

mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.changes "$out"/*.buildinfo "$out"/*.dsc "$out"/*.tar.*
# dpkg-buildpackage leaves what it builds beside the tree it builds in.
copy=$out/doromoka-$version
rm -rf "$copy"
mkdir -p "$copy"
# The files git knows (changed or not) and the new ones it does not ignore;
# without git, everything but the build trees and the browser tests' modules.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        xargs -0 cp -P --parents -t "$copy")
else
    (cd "$source_dir" && tar --exclude='./build*' --exclude=./tests/web/node_modules -cf - .) |
        tar -xf - -C "$copy"
fi

(cd "$copy" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc $what --no-sign)
rm -rf "$copy"
ls "$out"/*.deb
