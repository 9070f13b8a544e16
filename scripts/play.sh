#!/usr/bin/env bash
# Sets everything up, builds the game and plays it: a window when a display exists,
# otherwise a short headless run that prints what happened. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target rodadua
exec ./build/app/rodadua "$@"
