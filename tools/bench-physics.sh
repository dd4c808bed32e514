#!/usr/bin/env bash
# Prints the physics and frame figures of ours beside the peer engine's real-time factor, from
# one run: the field level swept through the driver (real-time factor, its physics against a
# bare Box2D world of the same shapes and path), a frame beside 0, 60 and 420 more levels not
# being played, many siblings destroyed in one frame, and the gameplay scene's load.
# BUILD_DIR (default build/) must hold qb_bench, built with QB_BENCH=ON; PEER_RUN names the peer's
# run.sh if it is not in /work/shared/bench/peer-godot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build}
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$dir/CMakeCache.txt")
echo "ours: ${type:-RelWithDebInfo} build in $dir"
"$dir/qb_bench" --benchmark_filter='FieldLevelSwept|FrameOfAFieldLevel|DestroyManySiblings|LoadGamePlay' \
  --benchmark_counters_tabular=true 2>/dev/null | sed -n '/^Benchmark/,$p;/^-/d'
"${PEER_RUN:-/work/shared/bench/peer-godot/run.sh}"
