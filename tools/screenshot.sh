#!/usr/bin/env bash
# A picture of the game after some frames (600 by default: the splash has given way to the menu),
# on a virtual display, so it works on a machine without one.
# Usage: tools/screenshot.sh FILE.png [FRAMES] [more quellbrook arguments]
#
# With CLICKS set, the game runs at real time instead, and a player clicks its way somewhere
# first: CLICKS="SECONDS:X,Y ..." waits SECONDS, then clicks at the canvas point X,Y (1920x1080,
# whatever the window's size), in turn; the picture is taken SETTLE seconds (default 2) after
# the last click, and the game closed. A canvas point of "-" only waits.
#   CLICKS="14:1790,90 1:960,729" tools/screenshot.sh menu.png 0 --data-dir /tmp/fresh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${BUILD_DIR:-$root/build}/quellbrook
out=${1:?usage: tools/screenshot.sh FILE.png [FRAMES] [more quellbrook arguments]}
frames=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
if ! command -v xvfb-run >/dev/null; then
  echo "screenshot.sh: needs xvfb-run (Debian package xvfb)" >&2
  exit 2
fi
if [ -z "${CLICKS:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$game" --frames "$frames" --screenshot "$out" "$@"
fi
for tool in xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh: needs $tool (Debian packages xdotool, imagemagick)" >&2; exit 2; }
done
out=$(realpath -m "$out")
export CLICKS SETTLE=${SETTLE:-2} OUT=$out
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  "$0" "$@" 2>/dev/null &
  game=$!
  for step in $CLICKS; do
    sleep "${step%%:*}"
    point=${step#*:}
    [ "$point" = "-" ] && continue
    # Canvas to screen pixels: the window fills the 1280x720 screen, two thirds of the canvas.
    x=$(( ${point%,*} * 2 / 3 )) y=$(( ${point#*,} * 2 / 3 ))
    xdotool mousemove "$x" "$y" mousedown 1
    sleep 0.1
    xdotool mouseup 1
  done
  sleep "$SETTLE"
  import -window root "$OUT"
  kill "$game"; wait "$game" || true' "$game" "$@"
echo "$out"
