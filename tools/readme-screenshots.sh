#!/usr/bin/env bash
# The README's pictures, from the real game on a virtual display through tools/screenshot.sh, each
# run on a fresh player folder: the menu (the app-open test ad closed, the first-run reward
# taken), the garage (with its two test banners), a field level (23, a harvest) and a driving
# level (19, a coin road), each level 3 s after its START. Into docs/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shots=$root/docs/screenshots
mkdir -p "$shots"
player=$(mktemp -d)
trap 'rm -rf "$player"' EXIT
# Canvas points: the test ad's Close, the reward's Collect, the menu's Play, the task's START.
close=1790,90 collect=960,729 play=960,680 start=960,790
shoot() {   # NAME CLICKS [quellbrook arguments]
  local name=$1 clicks=$2
  shift 2
  rm -rf "${player:?}"/*
  CLICKS=$clicks SETTLE=3 "$root/tools/screenshot.sh" "$shots/$name.png" 0 --data-dir "$player" "$@"
}
shoot menu "14:$close 1:$collect"
shoot garage "14:$close 1:$collect 1.5:$play"
shoot field "5:$start" --play 23
shoot driving "5:$start" --play 19
