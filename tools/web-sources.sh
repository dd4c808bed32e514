#!/usr/bin/env bash
# Unpacks the Debian source packages the web build compiles itself (the browser has no system
# libraries): into DIR (default build-web/sources), once. apt reads a private sources list with a
# deb-src entry for the archive this machine already uses, and keeps its lists and downloads in
# DIR/apt, so the machine's own apt configuration and state are left as they are.
set -euo pipefail
dir="$(realpath -m "${1:-build-web/sources}")"
packages=(box2d sqlite3 freetype)
mkdir -p "$dir"
cd "$dir"
have() { compgen -G "$dir/$1-[0-9]*/" >/dev/null; }
missing=()
for p in "${packages[@]}"; do have "$p" || missing+=("$p"); done

# SQLite's source tree makes its one-file amalgamation with tclsh and the host's compiler.
amalgamate() {
  [ -f "$dir/sqlite3-amalgamation/sqlite3.c" ] && return 0
  local tree
  tree="$(compgen -G "$dir/sqlite3-[0-9]*/" | head -1)"
  rm -rf "$dir/sqlite3-amalgamation" && mkdir -p "$dir/sqlite3-amalgamation"
  (cd "$dir/sqlite3-amalgamation" && "$tree/configure" --disable-tcl -q >/dev/null && make -s -j 4 sqlite3.c >/dev/null)
}
if [ ${#missing[@]} -eq 0 ]; then amalgamate; exit 0; fi

# The archive and suite of the machine's own deb lines, as deb-src lines.
state="$dir/apt"
mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
list="$state/sources.list"
: >"$list"
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  awk 'BEGIN{RS=""; FS="\n"} {
         uri=""; suites=""; comps=""; types=""
         for (i=1;i<=NF;i++) { split($i, kv, ": ");
           if (kv[1]=="Types") types=kv[2]; if (kv[1]=="URIs") uri=kv[2];
           if (kv[1]=="Suites") suites=kv[2]; if (kv[1]=="Components") comps=kv[2] }
         if (types ~ /deb/ && uri != "") { n=split(suites, s, " "); for (j=1;j<=n;j++) print "deb-src " uri " " s[j] " " comps }
       }' "$f" >>"$list"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}/deb-src \1/p' "$f" >>"$list"
done
[ -s "$list" ] || { echo "web-sources: no Debian archive in the machine's apt sources" >&2; exit 1; }
apt_private=(-o "Dir::Etc::sourcelist=$list" -o "Dir::Etc::sourceparts=-" -o "Dir::State=$state"
             -o "Dir::State::lists=$state/lists" -o "Dir::State::status=/var/lib/dpkg/status"
             -o "Dir::Cache=$state/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
apt-get "${apt_private[@]}" update -qq
apt-get "${apt_private[@]}" source -qq "${missing[@]}"
amalgamate
