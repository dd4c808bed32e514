#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# With QB_SANITIZE=ON it builds into build-asan/ under AddressSanitizer and UBSan.
# JOBS caps parallel compiles and tests on a shared machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
sanitize=${QB_SANITIZE:-OFF}
dir="$root/build"
[ "$sanitize" = "ON" ] && dir="$root/build-asan"
BUILD_DIR="$dir" "$root/tools/build.sh" -DQB_SANITIZE="$sanitize" -DQB_TESTS=ON -DQB_BENCH=ON
cd "$dir"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
