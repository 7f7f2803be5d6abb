# Wine's Direct3D 8 tests as the installed Wine was built from them: the
# Debian source package of the installed libwine, through the fetcher both
# client tiers share (tests/lib/fetch_source.sh).

# wine_test_sources CACHE: prints the folder holding
#   dlls/d3d8/tests/{device,stateblock,visual}.c, include/wine/{test.h,heap.h},
#   LICENSE, COPYING.LIB, VERSION, and PACKAGE (source package and version).
wine_test_sources() {
  local native package
  # The package that holds d3d8.dll for this machine's architecture.
  native=$(dpkg --print-architecture)
  if ! package=$(dpkg-query -W -f='${source:Package}=${source:Version}' "libwine:$native" 2>/dev/null) ||
      [[ $package == = ]]; then
    echo "wine_test_sources: libwine:$native is not installed (scripts/setup-deps installs Wine)" >&2
    return 1
  fi
  "$root/tests/lib/fetch_source.sh" "$1" "$package" \
    dlls/d3d8/tests/device.c dlls/d3d8/tests/stateblock.c dlls/d3d8/tests/visual.c \
    include/wine/test.h include/wine/heap.h LICENSE COPYING.LIB VERSION
}
