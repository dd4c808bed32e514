#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
BUILD_DIR="$root/build" TARGET=quellbrook "$root/tools/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display to open a window on; starting the game headless" >&2
  exec "$root/build/quellbrook" --headless "$@"
fi
exec "$root/build/quellbrook" "$@"
