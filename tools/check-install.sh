#!/usr/bin/env bash
# Installs a build into a temporary prefix, checks that what a desktop needs is there and valid,
# and runs the installed game headless from there, where it must use the prefix's data rather
# than the source tree's. With --package it also makes the .deb (cpack) and checks it.
# Usage: tools/check-install.sh BUILD_DIR [--package]
set -euo pipefail
build=$(cd "${1:?usage: tools/check-install.sh BUILD_DIR [--package]}" && pwd)
id=com.quellbrook.tractorfarm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-install.sh: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
for file in bin/quellbrook lib/quellbrook/quellbrook-window.so share/quellbrook/settings.json share/quellbrook/scenes/build.json \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/icons/hicolor/256x256/apps/$id.png; do
  [ -f "$prefix/$file" ] || fail "the install has no $file"
done
[ ! -e "$prefix/share/quellbrook/desktop" ] || fail "the desktop files went into the game's data too"
grep -qx "Exec=quellbrook" "$prefix/share/applications/$id.desktop" || fail "the launcher does not start quellbrook"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the launcher entry does not validate"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream" ||
  { cat "$work/appstream"; fail "the AppStream metadata does not validate"; }
# The listing's home page is the publisher's, the one the game itself opens.
home=$(sed -n 's/.*"home": "\([^"]*\)".*/\1/p' "$prefix/share/quellbrook/settings.json")
grep -q "<url type=\"homepage\">$home</url>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream home page is not the publisher's home page $home"

# The prefix's own first scene is made the menu: only a game reading the prefix's data starts there.
printf '{"scenes": ["MainMenu", "Splash", "GamePlay"]}\n' >"$prefix/share/quellbrook/scenes/build.json"
answers=$(cd "$work" && printf 'start\nframes 2\nscene\nquit\n' |
          env -u DISPLAY "$prefix/bin/quellbrook" --headless --drive --data-dir "$work/player" 2>"$work/log") ||
  { cat "$work/log"; fail "the installed game did not run"; }
grep -q '"scene":"MainMenu"' <<<"$answers" || { echo "$answers"; fail "the installed game did not start on its prefix's data"; }
# The window is a module the binary opens from the prefix; on a display that can show no OpenGL
# window, opening the module works and the window itself is what fails.
window=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
         "$prefix/bin/quellbrook" --frames 1 --data-dir "$work/window-player" 2>&1) && fail "a window opened on no display"
grep -q "cannot open an OpenGL" <<<"$window" || { echo "$window"; fail "the installed game did not open its window module"; }

if [ "${2:-}" = "--package" ]; then
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null 2>"$work/cpack") ||
    { cat "$work/cpack"; fail "cpack could not make the package"; }
  deb=$(ls "$work"/package/quellbrook_*.deb)
  dpkg-deb -I "$deb" >"$work/info"
  grep -q "Package: quellbrook" "$work/info" && grep -q "Depends:.*fonts-comfortaa.*libsdl2" "$work/info" &&
    grep -q "Homepage: $home\$" "$work/info" || { cat "$work/info"; fail "the package's control data"; }
  dpkg-deb -c "$deb" >"$work/contents"
  for file in usr/bin/quellbrook usr/lib/quellbrook/quellbrook-window.so usr/share/quellbrook/scenes/build.json usr/share/applications/$id.desktop \
              usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/256x256/apps/$id.png; do
    grep -q "\./$file\$" "$work/contents" || fail "the package has no $file"
  done
fi
echo "check-install.sh: installed and ran from $prefix${2:+, packaged}"
