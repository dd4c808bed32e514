#!/usr/bin/env bash
# A picture of the game after some frames (600 by default: the splash has given way to the menu),
# on a virtual display, so it works on a machine without one.
# Usage: tools/screenshot.sh FILE.png [FRAMES] [more quellbrook arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: tools/screenshot.sh FILE.png [FRAMES] [more quellbrook arguments]}
frames=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
if ! command -v xvfb-run >/dev/null; then
  echo "screenshot.sh: needs xvfb-run (Debian package xvfb)" >&2
  exit 2
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$root/build/quellbrook" --frames "$frames" --screenshot "$out" "$@"
