#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and serves it on 127.0.0.1 (it prints the
# address); --build-only only builds. Installs what is missing first (emscripten, the JSON and
# font packages, Chromium for the tests) and unpacks the Debian sources of the libraries the
# browser lacks (tools/web-sources.sh). JOBS caps the compile jobs; PORT picks the port (8080).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=true ;;
    *) echo "usage: tools/web.sh [--build-only]" >&2; exit 2 ;;
  esac
done
out="${BUILD_WEB_DIR:-build-web}"

packages=(emscripten node-acorn nlohmann-json3-dev fonts-comfortaa dpkg-dev tcl python3 gzip cmake ninja-build chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

tools/web-sources.sh "$out/sources"
# emscripten's JS optimiser finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S web -B "$out" -G Ninja -DQB_WEB_SOURCES="$PWD/$out/sources" -Wno-dev >/dev/null
EMCC_CORES="${JOBS:-4}" cmake --build "$out" --target quellbrook failure-check -j "${JOBS:-4}"
echo "Built: $out/index.html, quellbrook.js, quellbrook.wasm, quellbrook.data"
$build_only && exit 0
exec python3 tools/web-serve.py "$out" "${PORT:-8080}"
