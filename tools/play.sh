#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
BUILD_DIR="$root/build" TARGET=quellbrook "$root/tools/build.sh"
exec "$root/build/quellbrook" "$@"
