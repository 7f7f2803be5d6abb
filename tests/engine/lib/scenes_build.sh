# The scene program for one architecture, on the cached engine library and the
# project's D3DX 8 functions (libd3dx8_assembly.a of the win32 or win64 preset).

# build_scenes ARCH ENGINE SOURCES D3DX8_LIBRARY OUT: builds OUT/engine_scenes.exe
# (incrementally; the log in OUT/build.log).
build_scenes() {
  local arch=$1 engine=$2 sources=$3 d3dx8=$4 out=$5 toolchain
  toolchain=$root/cmake/mingw-$([[ $arch == 32 ]] && echo i686 || echo x86_64).cmake
  mkdir -p "$out"
  {
    cmake -G Ninja -S "$root/tests/engine/scenes" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE= \
      -DIRRLICHT_LIBRARY="$engine/lib/libIrrlicht.a" -DIRRLICHT_INCLUDE="$sources/include" \
      -DD3DX8_LIBRARIES="$d3dx8" &&
      cmake --build "$out" -j 2
  } >"$out/build.log" 2>&1
}
