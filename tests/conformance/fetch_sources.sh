#!/usr/bin/env bash
# Wine's Direct3D 8 tests as the installed Wine was built from them: Debian's
# source package of the installed libwine, fetched with apt-get source into a
# private cache folder (never into the repository). apt runs with its own
# state in a temporary folder, with deb-src entries made from the system's
# own sources; the system's apt configuration and lists are left alone.
#
# usage: fetch_sources.sh CACHE
# Prints the folder holding the kept files (made once per package version):
#   dlls/d3d8/tests/{device,stateblock,visual}.c, include/wine/{test.h,heap.h},
#   LICENSE, COPYING.LIB, VERSION, and PACKAGE (source package and version).
set -euo pipefail
cache=${1:?usage: fetch_sources.sh CACHE}

kept=(dlls/d3d8/tests/device.c dlls/d3d8/tests/stateblock.c dlls/d3d8/tests/visual.c
      include/wine/test.h include/wine/heap.h LICENSE COPYING.LIB VERSION)

# The package that holds d3d8.dll for this machine's architecture.
native=$(dpkg --print-architecture)
if ! package=$(dpkg-query -W -f='${source:Package}=${source:Version}' "libwine:$native" 2>/dev/null) ||
    [[ $package == = ]]; then
  echo "fetch_sources: libwine:$native is not installed (scripts/setup-deps installs Wine)" >&2
  exit 1
fi
folder=$cache/sources/${package/=/-}
mkdir -p "$cache/sources"
exec 9>"$folder.lock"
flock 9
if [[ -e $folder/PACKAGE ]]; then
  echo "$folder"
  exit 0
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/d3d8water-wine-source.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/etc/parts" "$tmp/state/lists/partial" "$tmp/cache/archives/partial" "$tmp/get"
: >"$tmp/etc/sources.list"
n=0
for file in /etc/apt/sources.list.d/*.sources; do
  [[ -e $file ]] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$tmp/etc/parts/system$n.sources"
  n=$((n + 1))
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -e $file ]] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$tmp/etc/sources.list"
done
apt=(-o "Dir::Etc::SourceList=$tmp/etc/sources.list" -o "Dir::Etc::SourceParts=$tmp/etc/parts"
     -o "Dir::State=$tmp/state" -o "Dir::Cache=$tmp/cache")
# apt hands downloads to its unprivileged user, which cannot enter a private temporary folder.
[[ $(id -u) -eq 0 ]] && apt+=(-o APT::Sandbox::User=root)

if ! apt-get "${apt[@]}" -qq update >"$tmp/apt.log" 2>&1 ||
    ! (cd "$tmp/get" && apt-get "${apt[@]}" -qq source "$package") >>"$tmp/apt.log" 2>&1; then
  echo "fetch_sources: apt-get source $package failed:" >&2
  tail -n 15 "$tmp/apt.log" >&2
  exit 1
fi
tree=$(find "$tmp/get" -mindepth 1 -maxdepth 1 -type d | head -n 1)
missing=()
for file in "${kept[@]}"; do
  [[ -f $tree/$file ]] || missing+=("$file")
done
if ((${#missing[@]})); then
  echo "fetch_sources: $package lacks ${missing[*]}" >&2
  exit 1
fi
rm -rf "$folder.partial"
for file in "${kept[@]}"; do
  mkdir -p "$folder.partial/$(dirname "$file")"
  cp "$tree/$file" "$folder.partial/$file"
done
echo "$package" >"$folder.partial/PACKAGE"
mv "$folder.partial" "$folder"
echo "$folder"
