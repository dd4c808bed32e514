#!/usr/bin/env bash
# Runs one of the browser tests of tests/web/: page (the page, with a stand-in for the game),
# play, input or store (the web build, as built in BUILD_WEB_DIR), failures (that the web build
# catches the game's failures), or build (brings the web build
# up to date with tools/web.sh --build-only, which the suite does once before the others). Exit
# 77, with the reason printed, when REASON says why this suite skips it.
# Usage: tools/web-test.sh build|page|play|input|store|failures [REASON]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
test=$1 reason=${2:-}
if [ -n "$reason" ]; then
  echo "skipped: $reason"
  exit 77
fi
if [ "$test" = build ]; then
  JOBS=${JOBS:-4} exec "$root/tools/web.sh" --build-only
fi
QB_WEB_SITE=$(cd "$root" && realpath -m "${BUILD_WEB_DIR:-build-web}")
export QB_WEB_SITE
if [ "$test" = failures ]; then
  exec node "$QB_WEB_SITE/failure-check.js"
fi
exec node "$root/tests/web/$test.test.mjs"
