#!/usr/bin/env bash
# Draws the game's desktop icon, a red tractor on a field under the sun, as a 256x256 PNG into
# data/desktop/ (installed into the icon theme by cmake --install). Needs ImageMagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/data/desktop/com.quellbrook.tractorfarm.png
# Drawn at four times the size and scaled down, for smooth edges.
convert -size 1024x1024 xc:none \
  -fill '#7cc3e8' -draw 'roundrectangle 32,32 991,991 192,192' \
  -fill '#5fae3c' -draw 'rectangle 32,640 991,860' \
  -fill '#8a5a2b' -draw 'roundrectangle 32,780 991,991 192,192' -draw 'rectangle 32,780 991,860' \
  -fill '#f5b800' -draw 'circle 830,190 830,280' \
  -fill '#c8553d' -draw 'roundrectangle 368,280 624,536 24,24' -draw 'roundrectangle 240,448 832,648 40,40' \
  -fill '#dff1fb' -draw 'roundrectangle 416,328 576,464 16,16' \
  -fill '#3b3b3b' -draw 'roundrectangle 688,336 728,456 12,12' \
  -fill '#2f2f2f' -draw 'circle 384,680 384,848' -draw 'circle 736,744 736,848' \
  -fill '#f5b800' -draw 'circle 384,680 384,752' -draw 'circle 736,744 736,788' \
  -resize 256x256 -strip "png32:$out"
echo "$out"
