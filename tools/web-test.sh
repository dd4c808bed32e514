#!/usr/bin/env bash
# Runs one of the browser tests of tests/web/ (page: the page, with a stand-in for the game).
# Exit 77, with the reason printed, when REASON says why this suite skips it.
# Usage: tools/web-test.sh TEST [REASON]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
test=$1 reason=${2:-}
if [ -n "$reason" ]; then
  echo "skipped: $reason"
  exit 77
fi
exec node "$root/tests/web/$test.test.mjs"
