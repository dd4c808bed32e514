#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/); extra arguments go to cmake.
# TARGET names one target to build (default: everything); JOBS caps parallel compiles.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
if [ -n "${TARGET:-}" ]; then
  cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target "$TARGET"
else
  cmake --build "$dir" -j "${JOBS:-$(nproc)}"
fi
