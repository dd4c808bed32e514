#!/usr/bin/env bash
# Game code reaches the engine only through src/platform; the engine side never includes game code.
set -u
root=${1:-.}
status=0
bad=$(grep -rnE '#include "(engine|sdk|frontend|driver)/' "$root/src/game" 2>/dev/null)
if [ -n "$bad" ]; then echo "game code includes below the platform layer:"; echo "$bad"; status=1; fi
bad=$(grep -rnE '#include <nlohmann/' "$root/src/game" "$root/src/platform" 2>/dev/null)
if [ -n "$bad" ]; then echo "the data format reaches game code:"; echo "$bad"; status=1; fi
bad=$(grep -rnE '#include "game/' "$root/src/platform" "$root/src/engine" "$root/src/sdk" "$root/src/frontend" "$root/src/driver" "$root/src/autoplay" 2>/dev/null)
if [ -n "$bad" ]; then echo "engine side includes game code:"; echo "$bad"; status=1; fi
[ $status -eq 0 ] && echo "layering ok"
exit $status
