#!/usr/bin/env bash
# Prints the headless game's peak memory (maximum resident set size) over a real run of the
# binary: started on a fresh player folder, the built-in player opens the menu, loads the
# gameplay scene and plays level 1 to its end. BUILD_DIR (default build/) holds quellbrook.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build}
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$dir/CMakeCache.txt")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
/usr/bin/time -f '%M' -o "$folder/peak" "$dir/quellbrook" --headless --data-dir "$folder/player" --autoplay --level 1 \
  >"$folder/out" 2>&1 || { cat "$folder/out" >&2; exit 1; }
grep -q '^won 1 of 1' "$folder/out" || { echo "level 1 was not played to its end" >&2; cat "$folder/out" >&2; exit 1; }
awk -v kb="$(cat "$folder/peak")" -v type="${type:-RelWithDebInfo}" \
  'BEGIN { printf "headless peak memory (%s build), GamePlay loaded and level 1 played: %d kB = %.1f MiB\n", type, kb, kb / 1024 }'
