#!/usr/bin/env bash
# A client nobody here wrote, taken from its Debian source package at test
# time: apt-get source (which unpacks it with Debian's patches applied) into a
# private cache folder, never into the repository. apt runs with its own
# state in a temporary folder, with deb-src entries made from the system's
# own sources; the system's apt configuration and lists are left alone.
#
# usage: fetch_source.sh CACHE PACKAGE=VERSION PATH...
# Keeps only the PATHs (files or folders, relative to the unpacked tree) and
# a file PACKAGE holding PACKAGE=VERSION, in CACHE/sources/PACKAGE-VERSION,
# made once per package version (again when a PATH is missing from it).
# Prints that folder.
set -euo pipefail
usage="usage: fetch_source.sh CACHE PACKAGE=VERSION PATH..."
cache=${1:?$usage} package=${2:?$usage}
shift 2
(($#)) || { echo "$usage" >&2; exit 2; }
kept=("$@")
[[ $package == ?*=?* ]] || { echo "fetch_source: '$package' is not PACKAGE=VERSION" >&2; exit 2; }

folder=$cache/sources/${package/=/-}
mkdir -p "$cache/sources"
exec 9>"$folder.lock"
flock 9
complete() {
  [[ -e $folder/PACKAGE ]] || return 1
  local path
  for path in "${kept[@]}"; do [[ -e $folder/$path ]] || return 1; done
}
if complete; then
  echo "$folder"
  exit 0
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/d3d8water-source.XXXXXX")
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
  echo "fetch_source: apt-get source $package failed:" >&2
  tail -n 15 "$tmp/apt.log" >&2
  exit 1
fi
tree=$(find "$tmp/get" -mindepth 1 -maxdepth 1 -type d | head -n 1)
missing=()
for path in "${kept[@]}"; do
  [[ -n $tree && -e $tree/$path ]] || missing+=("$path")
done
if ((${#missing[@]})); then
  echo "fetch_source: $package lacks ${missing[*]}" >&2
  exit 1
fi
rm -rf "$folder.partial" "$folder"
for path in "${kept[@]}"; do
  mkdir -p "$folder.partial/$(dirname "$path")"
  cp -a "$tree/$path" "$folder.partial/$path"
done
echo "$package" >"$folder.partial/PACKAGE"
mv "$folder.partial" "$folder"
echo "$folder"
