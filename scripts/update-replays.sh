#!/usr/bin/env bash
# Records the expected traces of every replay in tests/replays anew, with a
# release build of doromoka-sim. Review the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target doromoka-sim
for keys in tests/replays/*.keys; do
    bash tests/replays/replay.sh build/release/app/sim/doromoka-sim "$(basename "$keys" .keys)" --update
done
