#!/usr/bin/env bash
# Builds Wine's d3d8 tests, unchanged, for one architecture with mingw-w64:
#   plain.exe  calls the system's Direct3DCreate8 (the baseline);
#   via.exe    the same sources with every Direct3DCreate8 call sent to the
#              DLL that D3D8WATER_CONFORMANCE_DLL names (stand-ins/redirect.c).
# Nothing is rebuilt while the sources, the stand-ins, the flags and the
# compiler stay the same. Builds are reproducible (no link time stamp), so the
# executables' hashes can key the stored baseline.
#
# usage: build_tests.sh 32|64 SOURCES OUT
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
arch=${1:?usage: build_tests.sh 32|64 SOURCES OUT} sources=${2:?} out=${3:?}
case $arch in
  32) cc=i686-w64-mingw32-gcc ;;
  64) cc=x86_64-w64-mingw32-gcc ;;
  *) echo "build_tests: architecture is 32 or 64" >&2; exit 2 ;;
esac
command -v "$cc" >/dev/null || { echo "build_tests: $cc is missing (scripts/setup-deps installs it)" >&2; exit 1; }

stand_ins=$here/stand-ins
units=(device stateblock visual)
# The tests are Wine's code, built as Wine builds them: their warnings are not ours to mend.
cflags=(-std=gnu11 -O2 -g0 -w -fno-strict-aliasing -I"$stand_ins" -I"$sources/include")
ldflags=(-static-libgcc -s -Wl,--no-insert-timestamp)
inputs=("${units[@]/#/$sources/dlls/d3d8/tests/}")
inputs=("${inputs[@]/%/.c}" "$sources/include/wine/test.h" "$sources/include/wine/heap.h"
        "$stand_ins"/wine/debug.h "$stand_ins"/test_list.c "$stand_ins"/redirect.c "$stand_ins"/d3d8.def)
stamp=$( { "$cc" --version | head -n 1; echo "${cflags[*]} ${ldflags[*]}"; sha256sum "${inputs[@]}" | cut -d' ' -f1; } | sha256sum)
mkdir -p "$out"
if [[ -e $out/plain.exe && -e $out/via.exe && $(cat "$out/stamp" 2>/dev/null) == "$stamp" ]]; then
  exit 0
fi
rm -f "$out/stamp" "$out/plain.exe" "$out/via.exe"

# The import library of the system's d3d8.dll: the toolchain's, or one made from stand-ins/d3d8.def.
libs=()
if [[ $("$cc" -print-file-name=libd3d8.a) != libd3d8.a ]]; then
  libs+=(-ld3d8)
else
  def=$stand_ins/d3d8.def
  if [[ $arch == 32 ]]; then   # stdcall names carry their argument size
    sed 's/^\( *Direct3DCreate8\)$/\1@4/' "$def" >"$out/d3d8.def"; def=$out/d3d8.def
  fi
  rm -f "$out/libd3d8.a"
  "${cc%gcc}dlltool" $([[ $arch == 32 ]] && echo --kill-at) --temp-prefix d3d8 -d "$def" -l "$out/libd3d8.a"
  libs+=(libd3d8.a)
fi
libs+=(-luser32 -lgdi32)

# Each unit twice (plain and redirected) side by side: two compilers at a time,
# as many as the machine has cores.
pair() { # SOURCE OBJECT_PLAIN OBJECT_VIA
  "$cc" "${cflags[@]}" -c "$1" -o "$2" & local first=$!
  "$cc" "${cflags[@]}" -DDirect3DCreate8=Direct3DCreate8_redirect -c "$1" -o "$3" & local second=$!
  local status=0
  wait "$first" || status=1
  wait "$second" || status=1
  return $status
}
for unit in "${units[@]}"; do
  pair "$sources/dlls/d3d8/tests/$unit.c" "$out/$unit.o" "$out/$unit-via.o" ||
    { echo "build_tests: compiling $unit.c for $arch-bit failed" >&2; exit 1; }
done
"$cc" "${cflags[@]}" -c "$stand_ins/test_list.c" -o "$out/test_list.o" &&
  "$cc" "${cflags[@]}" -c "$stand_ins/redirect.c" -o "$out/redirect.o" ||
  { echo "build_tests: compiling the stand-ins for $arch-bit failed" >&2; exit 1; }

# Linked inside OUT with relative names: the linker orders imports by the
# names of the files they come from, and the result must not depend on OUT.
plain=() via=()
for unit in "${units[@]}"; do plain+=("$unit.o"); via+=("$unit-via.o"); done
(cd "$out" &&
  "$cc" -o plain.exe "${plain[@]}" test_list.o "${libs[@]}" "${ldflags[@]}" &&
  "$cc" -o via.exe "${via[@]}" test_list.o redirect.o "${libs[@]}" "${ldflags[@]}") ||
  { echo "build_tests: linking the $arch-bit tests failed" >&2; exit 1; }
echo "$stamp" >"$out/stamp"
