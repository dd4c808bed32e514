#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for FUZZ_SECONDS
# (default 60) from its seeds; new finds go to a scratch folder, crashes to build-fuzz/finds/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
QB_FUZZ=ON "$root/tools/install-deps.sh"
seconds=${FUZZ_SECONDS:-60}
dir="$root/build-fuzz"
for target in qb_driver_fuzz qb_scene_fuzz qb_settings_fuzz; do
  CXX=clang++ BUILD_DIR="$dir" TARGET=$target "$root/tools/build.sh" -DQB_FUZZ=ON -DQB_TESTS=OFF -DQB_BENCH=OFF
done
mkdir -p "$dir/finds"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
run() {
  local target=$1 seeds=$2
  shift 2
  echo "fuzzing $target for $seconds s"
  mkdir -p "$scratch/$target"
  ASAN_OPTIONS=detect_leaks=1 "$dir/$target" -max_total_time="$seconds" -rss_limit_mb=4096 \
    -artifact_prefix="$dir/finds/$target-" -print_final_stats=1 "$@" "$scratch/$target" "$root/$seeds"
}
run qb_driver_fuzz fuzz/corpus -dict="$root/fuzz/driver.dict"
run qb_scene_fuzz fuzz/corpus-scene
run qb_settings_fuzz fuzz/corpus-settings
