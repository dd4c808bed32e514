#!/usr/bin/env bash
# The window's figures on a field level in play: the built-in player walks the menu to LEVEL
# and works its field in a 1280x720 window on a virtual display, with Mesa's llvmpipe on two
# render threads. Prints the log's line per scene: frames per second and each frame's work
# (engine, sounds, effects, drawing; the display's wait apart).
# Usage: tools/window-figures.sh [LEVEL] [FRAMES]   (defaults: level 53, 4000 frames)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${BUILD_DIR:-$root/build}/quellbrook
level=${1:-53}
frames=${2:-4000}
if ! command -v xvfb-run >/dev/null; then
  echo "window-figures.sh: needs xvfb-run (Debian package xvfb)" >&2
  exit 2
fi
player=$(mktemp -d)
trap 'rm -rf "$player"' EXIT
# Every level open, as after a finished campaign.
printf 'prefs set LevelPlayed 59\n' | "$game" --headless --drive --data-dir "$player" >/dev/null 2>&1
LP_NUM_THREADS=${LP_NUM_THREADS:-2} xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --autoplay --level "$level" --frames "$frames" --data-dir "$player" 2>&1 |
  grep -E "frames per second|frames in|^level " || true
