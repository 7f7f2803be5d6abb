#!/usr/bin/env bash
# The engine tier: Irrlicht 1.8.5's Direct3D 8 driver, from Debian's source
# package, runs the project's scenes (tests/engine/scenes) under Wine (Xvfb,
# Mesa), once on Wine's d3d8 ("plain") and once through d3d8water.dll,
# reached as a player reaches it ("via": d3d8water-install patch). Each
# scene's read-back frames must be identical, both runs must exit 0, and the
# engine must log no error or warning through the library that it does not log
# without it. docs/engine.md describes it.
#
# Prints one "PASS: ..." or "FAIL: ..." line per scene and check (and a FAIL
# line for anything that keeps the tier from running), "SKIP: ..." for what
# cannot run here, "# ..." for figures.
#
# usage: tests/engine/run.sh [options]
#   --arch 32|64|both   architectures (default both; 32-bit where it can run)
#   --scenes "S ..."    scenes to run (default every scene the program lists)
#   --native-build DIR  the native preset's build: assets, ppm_frames, the install
#                       tool (default build/native)
#   --build32 DIR       the win32 preset's build: the DLL, libd3dx8_assembly.a (default build/win32)
#   --build64 DIR       the same for 64-bit (default build/win64)
#   --timeout SEC       time limit per run (default 300; 1800 for 32-bit under qemu)
#   --full32            every scene for 32-bit even where it runs under qemu
#   --timing N          no comparison: each scene draws N frames without read-back,
#                       plain and through the library in turn, --rounds times, and
#                       the frame times are printed (and kept in OUT/timing.tsv)
#   --rounds R          rounds of the timing mode (default 3)
#   --doc FILE          the list of known differences (default docs/engine.md)
#   --cache DIR         the engine's sources, media and builds
#                       (default $D3D8WATER_ENGINE_CACHE or /tmp/d3d8water-engine)
#   --out DIR           runs, logs and frames (default out/engine); emptied first, so it
#                       must be new, empty or one this tier wrote before
#
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

source "$root/tests/lib/options.sh"
source "$root/tests/lib/out_folder.sh"
arches="64 32" scenes= native=$root/build/native build32=$root/build/win32 build64=$root/build/win64
timeout= full32=false timing=0 rounds=3 doc=$root/docs/engine.md
cache=${D3D8WATER_ENGINE_CACHE:-/tmp/d3d8water-engine} default_out=$root/out/engine out=$default_out
parse_options "$@" <<'EOF'
--arch          arches   value
--scenes        scenes   value
--native-build  native   value
--build32       build32  value
--build64       build64  value
--timeout       timeout  value
--full32        full32   flag
--timing        timing   value
--rounds        rounds   value
--doc           doc      value
--cache         cache    value
--out           out      value
EOF
arches=$(arch_list "$arches") || exit 2
scenes=${scenes//,/ }
[[ $timing =~ ^[0-9]+$ ]] || usage_error "--timing is a number of frames"
[[ $rounds =~ ^[1-9][0-9]*$ ]] || usage_error "--rounds is a number from 1"

source "$root/tests/lib/report.sh"
source "$root/tests/lib/session.sh"
source "$root/tests/wine/lib/log_checks.sh"
source "$here/lib/media.sh"
source "$here/lib/scenes_build.sh"
source "$here/lib/scene_runs.sh"
source "$here/lib/comparisons.sh"
source "$here/lib/water_checks.sh"
source "$here/lib/documented.sh"
source "$here/lib/timing.sh"
source "$here/lib/shader_check.sh"

export WINEDEBUG=-all
started=$SECONDS
take_out_folder "$out" engine "$default_out" || exit 2
mkdir -p "$cache"
out=$(cd "$out" && pwd)
cache=$(cd "$cache" && pwd)
setup_fail() { fail "engine setup" "$*"; }
trap stop_session EXIT

# ---- where each architecture runs
emulated32=false
wine32_emulated && emulated32=true
declare -A cut=()
for arch in $arches; do
  [[ $arch == 32 ]] || continue
  problem=$(wine32_problem)
  if [[ -n $problem ]]; then
    skip "32-bit engine scenes" "$problem"
    arches=${arches//32/}
  elif [[ $emulated32 == true && $full32 == false ]]; then
    cut[32]=md2_character  # one scene: a Wine start alone takes about a minute under qemu
  fi
done
run_timeout=${timeout:-$([[ $emulated32 == true ]] && echo 1800 || echo 300)}

# ---- what every run needs
# The native preset's tools, like the repository ($root), are the tier's
# constants: the functions of lib/ read them where they use them. Everything
# else reaches a function as an argument.
ppm_frames=$native/tests/helpers/ppm_frames/ppm_frames
image_stats=$native/tests/helpers/image_stats/image_stats
install=$native/tools/shipped/install/d3d8water-install
assets=$native/assets
for tool in "$ppm_frames" "$image_stats" "$install"; do
  [[ -x $tool ]] || setup_fail "$tool is missing (the native preset builds it)"
done
asset_count=$(ls "$assets"/*.vso "$assets"/*.pso "$assets"/water_normal_*.dds 2>/dev/null | wc -l)
((asset_count == 34)) || setup_fail "$assets holds $asset_count of the 34 asset files (the native preset's assets target makes them)"
((failures == 0)) || exit 1

fetch_started=$SECONDS
if ! sources=$("$root/tests/lib/fetch_source.sh" "$cache" irrlicht=1.8.5+ds2-1 \
    include source/Irrlicht media readme.txt debian/copyright 2>"$out/fetch.log"); then
  setup_fail "Irrlicht's sources: $(tail -n 3 "$out/fetch.log" | tr '\n' ' ')"
  exit 1
fi
if ! media=$(prepare_media "$cache" "$sources" "$ppm_frames" 2>"$out/media.log"); then
  setup_fail "the engine's media: $(grep -v 'not converted' "$out/media.log" | tail -n 3 | tr '\n' ' ')"
  exit 1
fi
note "sources $(cat "$sources/PACKAGE") and media: $((SECONDS - fetch_started)) s"

# build_arch ARCH DLL D3DX8_LIBRARY SOURCES CACHE ENGINE_LOG SCENES_BUILD: the
# engine (its build's output in ENGINE_LOG) and the scene program
# (SCENES_BUILD/engine_scenes.exe) for ARCH; a setup failure when one of them
# cannot be had.
build_arch() {
  local arch=$1 dll=$2 d3dx8=$3 sources=$4 cache=$5 engine_log=$6 scenes_build=$7 started=$SECONDS
  local missing=() file engine
  for file in "$dll" "$d3dx8"; do [[ -f $file ]] || missing+=("$file"); done
  if ((${#missing[@]})); then
    setup_fail "$arch-bit: missing ${missing[*]} (the win$arch preset builds them)"
    return 1
  fi
  if ! engine=$("$root/tests/engine/build_engine.sh" "$arch" "$sources" "$cache" 2>"$engine_log"); then
    setup_fail "building Irrlicht for $arch-bit: $(tail -n 3 "$engine_log" | tr '\n' ' ')"
    return 1
  fi
  note "$arch-bit engine: $engine, ready in $((SECONDS - started)) s (its build: $(tail -n 1 "$engine/build.log"))"
  if ! build_scenes "$arch" "$engine" "$sources" "$d3dx8" "$scenes_build"; then
    setup_fail "building the $arch-bit scenes: $(grep -m 3 -E 'error|undefined' "$scenes_build/build.log" | tr '\n' ' ')"
    return 1
  fi
  note "$arch-bit engine and scenes ready: $((SECONDS - started)) s"
}

# check_scene LABEL SCENE_OUT SCENE COMPARISON ARCH GAME LIBRARY LIMIT DOC:
# both runs (from GAME and LIBRARY, as lib/scene_runs.sh makes them, each for
# at most LIMIT seconds) and every check of them; DOC lists the known differences.
check_scene() {
  local label=$1 scene_out=$2 scene=$3 comparison=$4 arch=$5 game=$6 library=$7 limit=$8 doc=$9 scene_started=$SECONDS
  plain_run "$scene_out" "$game" "$limit" "$scene"
  check_exit "$label plain" "$scene_out/plain" "$scene"
  if via_run "$label" "$scene_out" "$game" "$library" "$limit" "$scene"; then
    check_exit "$label through the library" "$scene_out/via" "$scene"
    check_library_present "$label through the library" "$scene_out/via" "$scene" "$arch"
    if declare -F "compare_frames_$comparison" >/dev/null; then
      "compare_frames_$comparison" "$label" "$scene_out" "$scene" "$arch" "$doc"
    else
      fail "$label" "the scene asks for the comparison '$comparison', which tests/engine/lib has not"
    fi
    compare_logs "$label" "$scene_out" "$scene"
  fi
  note "$label: $((SECONDS - scene_started)) s"
}

# ---- each architecture: the engine, the scene program, every scene in one Wine session
for arch in $arches; do
  arch_started=$SECONDS
  build=$([[ $arch == 32 ]] && echo "$build32" || echo "$build64")
  dll=$build/src/d3d8water.dll
  scenes_build=$root/build/engine/win$arch
  build_arch "$arch" "$dll" "$build/tests/engine/d3dx8/libd3dx8_assembly.a" "$sources" "$cache" \
    "$out/engine-build-$arch.log" "$scenes_build" || continue

  if ! start_session "$arch"; then
    setup_fail "$arch-bit: no Wine session (Xvfb or the prefix); see $work"
    continue
  fi
  mkdir -p "$out/win$arch"
  game=$work/game library=$work/library
  prepare_game "$game" "$scenes_build/engine_scenes.exe" "$media"
  prepare_library "$library" "$dll" "$assets"
  stage_game "$work/list" "$game"
  run_program "$work/list" list "$run_timeout" ./engine_scenes.exe --list
  scene_list=$(cat "$work/list/list.out")
  if [[ $(cat "$work/list/list.status") != 0 || -z $scene_list ]]; then
    setup_fail "$arch-bit: the scene program lists no scenes: $(head -c 300 "$work/list/list.err")"
    stop_session
    continue
  fi
  for scene in ${scenes:-$(cut -d' ' -f1 <<<"$scene_list")}; do
    comparison=$(awk -v scene="$scene" '$1 == scene { print $2 }' <<<"$scene_list")
    label="$arch-bit $scene"
    if [[ -z $comparison ]]; then
      fail "$label" "no such scene (the program lists: $(cut -d' ' -f1 <<<"$scene_list" | paste -sd' '))"
      continue
    fi
    if [[ -n ${cut[$arch]:-} && " ${cut[$arch]} " != *" $scene "* ]]; then
      skip "$label" "32-bit programs run under qemu emulation here; the 32-bit run is cut to ${cut[$arch]} to fit CI's time (--full32 runs all)"
      continue
    fi
    scene_out=$out/win$arch/$scene
    mkdir -p "$scene_out"
    if ((timing)); then
      time_scene "$label" "$scene_out" "$scene" "$arch" "$game" "$library" "$run_timeout" "$timing" "$rounds" "$out/timing.tsv"
    else
      check_scene "$label" "$scene_out" "$scene" "$comparison" "$arch" "$game" "$library" "$run_timeout" "$doc"
      collect_shaders "$scene_out" "$scene" "$arch" "$out/shaders"
    fi
  done
  stop_session
  note "$arch-bit total: $((SECONDS - arch_started)) s"
done
if ((timing)); then
  timing_summary "$out/timing.tsv"
elif [[ -n $arches ]]; then
  check_shaders "$out/shaders"
fi
note "engine tier: $((SECONDS - started)) s wall time"
((failures == 0))
