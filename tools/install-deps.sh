#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test, if any are missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev
          libbenchmark-dev libsdl2-dev libbox2d-dev libgl-dev
          libfreetype-dev fonts-comfortaa   # the window's text: a rounded font, rasterised at the size it is shown
          xvfb xdotool imagemagick    # the window tests: a virtual display, real keys and clicks, pictures
          dpkg-dev desktop-file-utils appstream   # the install test: the .deb's dependencies, the desktop files' checks
          chromium nodejs)   # the browser tests: headless Chromium driven from node
# The libFuzzer targets (tools/fuzz.sh) need clang and its fuzzer runtime.
if [ "${QB_FUZZ:-OFF}" = "ON" ]; then packages+=(clang libclang-rt-14-dev); fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
