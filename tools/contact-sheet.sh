#!/usr/bin/env bash
# A contact sheet of the levels: each one's first view once its START (or WALK) is pressed, in
# the window on a virtual display, tiled into docs/levels/contact-sheet.jpg.
# Needs the Debian packages xvfb, xdotool and imagemagick, and a build in BUILD_DIR (build/).
# Usage: tools/contact-sheet.sh [FIRST [LAST]]   (all sixty by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${BUILD_DIR:-$root/build}/quellbrook
first=${1:-1}
last=${2:-${1:-60}}
for tool in xvfb-run xdotool montage; do
  if ! command -v "$tool" >/dev/null; then
    echo "contact-sheet.sh: needs $tool (Debian packages xvfb, xdotool, imagemagick)" >&2
    exit 2
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game's own data, opening straight on the gameplay scene at the stored level.
cp -r "$root/data" "$work/data"
printf '{"scenes": ["GamePlay", "Splash", "MainMenu"]}\n' > "$work/data/scenes/build.json"

shoot() {   # LEVEL: its picture, 2.5 s of game after the instruction panel's button
  local n=$1 player=$work/player-$1
  mkdir -p "$player"
  printf 'prefs set levelNumber %d\nquit\n' "$n" | "$game" --headless --drive --data "$work/data" --data-dir "$player" >/dev/null 2>&1
  # The panel's button sits at the middle of a 1280x720 window, 527 pixels down; pressing it
  # again once the level runs does nothing there.
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    "$0" --data "$1" --data-dir "$2" --frames 150 --screenshot "$3" 2>/dev/null &
    pid=$!
    for i in 1 2 3 4 5 6 7 8; do sleep 0.4; xdotool mousemove 640 527 click 1 2>/dev/null || true; done
    wait $pid' "$game" "$work/data" "$player" "$work/level-$(printf %02d "$n").png"
}

for n in $(seq "$first" "$last"); do
  echo "level $n"
  shoot "$n"
done
mkdir -p "$root/docs/levels"
labels=()
for n in $(seq "$first" "$last"); do labels+=(-label "Level $n" "$work/level-$(printf %02d "$n").png"); done
montage "${labels[@]}" -tile 5x -geometry 352x198+3+3 -font DejaVu-Sans -pointsize 16 -background '#1e1e1e' \
  -fill '#f2b705' -depth 8 -quality 85 "$root/docs/levels/contact-sheet.jpg"
echo "docs/levels/contact-sheet.jpg"
