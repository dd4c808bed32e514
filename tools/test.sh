#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# With QB_SANITIZE=ON it builds into build-asan/ under AddressSanitizer and UBSan; with
# QB_BUILD_TYPE=Release into build-release/, optimised as benchmarks are run.
# JOBS caps parallel compiles and tests on a shared machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
sanitize=${QB_SANITIZE:-OFF}
dir="$root/build"
options=(-DQB_SANITIZE="$sanitize" -DQB_TESTS=ON -DQB_BENCH=ON)
if [ "$sanitize" = "ON" ]; then
  dir="$root/build-asan"
elif [ "${QB_BUILD_TYPE:-}" = "Release" ]; then
  dir="$root/build-release"
fi
[ -n "${QB_BUILD_TYPE:-}" ] && options+=(-DCMAKE_BUILD_TYPE="$QB_BUILD_TYPE")
BUILD_DIR="$dir" "$root/tools/build.sh" "${options[@]}"
cd "$dir"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
