#!/usr/bin/env bash
# The web build's figures, in headless Chromium with its software renderer: the download (each
# file gzipped), the first frame of cold loads, and the frame work on a field level in play at
# 1280x720 (LEVEL, 53 by default: a sugar-cane harvest, the heaviest field), driven by touch.
# Builds first (tools/web.sh --build-only). Usage: tools/web-figures.sh [LEVEL] [FRAMES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-4} "$root/tools/web.sh" --build-only >/dev/null
site=$(cd "$root" && realpath -m "${BUILD_WEB_DIR:-build-web}")
exec node "$root/bench/web-figures.mjs" "$site" "${1:-53}" "${2:-1200}"
