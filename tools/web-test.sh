#!/usr/bin/env bash
# Runs one of the browser tests of tests/web/: page (the page, with a stand-in for the game) or
# play (the web build, first brought up to date with tools/web.sh --build-only). Exit 77, with
# the reason printed, when REASON says why this suite skips it.
# Usage: tools/web-test.sh page|play [REASON]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
test=$1 reason=${2:-}
if [ -n "$reason" ]; then
  echo "skipped: $reason"
  exit 77
fi
if [ "$test" = play ]; then
  JOBS=${JOBS:-4} "$root/tools/web.sh" --build-only
  QB_WEB_SITE=$(cd "$root" && realpath -m "${BUILD_WEB_DIR:-build-web}")
  export QB_WEB_SITE
fi
exec node "$root/tests/web/$test.test.mjs"
