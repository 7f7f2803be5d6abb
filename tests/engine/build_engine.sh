#!/usr/bin/env bash
# Builds Irrlicht's static library for one architecture from the fetched
# Debian sources (tests/engine/irrlicht/CMakeLists.txt holds the flags), into
# the tier's cache. Nothing is rebuilt while the package version, the build
# flags, the D3DX 8 headers the engine compiles against, the toolchain files
# and the compiler stay the same.
#
# usage: build_engine.sh 32|64 SOURCES CACHE
# Prints the folder holding lib/libIrrlicht.a and build.log.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: build_engine.sh 32|64 SOURCES CACHE"
arch=${1:?$usage} sources=${2:?$usage} cache=${3:?$usage}
case $arch in
  32) toolchain=$root/cmake/mingw-i686.cmake cxx=i686-w64-mingw32-g++ ;;
  64) toolchain=$root/cmake/mingw-x86_64.cmake cxx=x86_64-w64-mingw32-g++ ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
command -v "$cxx" >/dev/null || { echo "build_engine: $cxx is missing (scripts/setup-deps installs it)" >&2; exit 1; }
[[ -e $sources/PACKAGE ]] || { echo "build_engine: $sources holds no fetched package" >&2; exit 1; }

key=$( { cat "$sources/PACKAGE"; "$cxx" --version | head -n 1; cmake --version | head -n 1
         cd "$root" && sha256sum tests/engine/irrlicht/CMakeLists.txt tests/engine/d3dx8/include/*.h \
           cmake/mingw.cmake "$toolchain"; } | sha256sum | cut -c1-16)
folder=$cache/engine/win$arch-$(tr = - <"$sources/PACKAGE")-$key
mkdir -p "$cache/engine"
exec 9>"$folder.lock"
flock 9
if [[ -e $folder/lib/libIrrlicht.a ]]; then
  echo "$folder"
  exit 0
fi

rm -rf "$folder.partial"
mkdir -p "$folder.partial"
log=$folder.partial/build.log
started=$SECONDS
if ! { cmake -G Ninja -S "$here/irrlicht" -B "$folder.partial/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
         -DCMAKE_BUILD_TYPE= -DIRRLICHT_SOURCE="$sources" -DD3DX8_INCLUDE="$here/d3dx8/include" \
         -DCMAKE_INSTALL_PREFIX="$folder.partial" &&
       cmake --build "$folder.partial/build" -j 2 &&
       cmake --install "$folder.partial/build"; } >"$log" 2>&1; then
  echo "build_engine: building Irrlicht for $arch-bit failed; the end of $log:" >&2
  tail -n 15 "$log" >&2
  exit 1
fi
echo "built in $((SECONDS - started)) s" >>"$log"
rm -rf "$folder.partial/build" "$folder"
mv "$folder.partial" "$folder"
echo "$folder"
