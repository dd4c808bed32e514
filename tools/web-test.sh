#!/usr/bin/env bash
# Runs one of the browser tests of tests/web/: page (the page, with a stand-in for the game),
# play or store (the web build, which `build` brings up to date with tools/web.sh --build-only
# first). Exit 77, with the reason printed, when REASON says why this suite skips it.
# Usage: tools/web-test.sh build|page|play|store [REASON]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
test=$1 reason=${2:-}
if [ -n "$reason" ]; then
  echo "skipped: $reason"
  exit 77
fi
case "$test" in
  build) JOBS=${JOBS:-4} exec "$root/tools/web.sh" --build-only ;;
  page) ;;
  *)
    QB_WEB_SITE=$(cd "$root" && realpath -m "${BUILD_WEB_DIR:-build-web}")
    export QB_WEB_SITE
    ;;
esac
exec node "$root/tests/web/$test.test.mjs"
