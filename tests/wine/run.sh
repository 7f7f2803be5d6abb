#!/usr/bin/env bash
# Wine integration checks: the demo game draws its scene through d3d8water.dll
# on Wine's Direct3D 8 (Mesa, under a private Xvfb), and through the system
# runtime alone for a control frame; the checks read the library's output, the
# exit status, the message boxes and the pictures.
#
# usage: tests/wine/run.sh [--arch 64|32] [--core | --full32] [--keep-animation PATH]
#                         [--native-build DIR] [--windows-build DIR]
#   --core           the core checks only: the control and plain scene runs (set-up lines,
#                    shaders accepted, reflections, water drawn), the missing-shader run, one
#                    recorded loop, the install tool's patch and restore (through the import and
#                    at run time, and of a game dropped on it) and the wrapper run. The 32-bit
#                    run takes this set by itself where 32-bit Wine runs under qemu emulation
#                    (minutes a run), with a SKIP line for what it leaves out
#   --full32         every check for 32-bit even under emulation
#   --keep-animation where to copy the recorded loop of the water (an APNG), for the browser check
#   --native-build   where the native preset was built (assets, image_stats, apng_frames); default build/native
#   --windows-build  where the win64 or win32 preset was built (DLL, demo); default build/win64 or build/win32
#
# Prints "PASS: <name>" or "FAIL: <name> (<why>)" per check, and exits non-zero
# if any failed. Where 32-bit programs cannot run, --arch 32 prints a SKIP line.
#
# Each run works in its own WINEPREFIX under /tmp, copied from a finished prefix
# that the first run on a machine makes and keeps in /tmp (about 1.3 GB; making
# it takes minutes where 32-bit Wine is emulated, copying it seconds).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

source "$root/tests/lib/options.sh"
arch=64
core=false
full32=false
keep_animation=
native=$root/build/native
windows=
parse_options "$@" <<'EOF'
--arch            arch            value
--core            core            flag
--full32          full32          flag
--keep-animation  keep_animation  value
--native-build    native          value
--windows-build   windows         value
EOF
[[ $arch == 64 || $arch == 32 ]] || usage_error "--arch is 64 or 32"
windows=${windows:-$root/build/win$arch}

source "$root/tests/lib/report.sh"
source "$root/tests/lib/session.sh"
source "$here/lib/log_checks.sh"
source "$here/lib/picture_checks.sh"
source "$here/lib/failure_checks.sh"
source "$here/lib/reset_checks.sh"
source "$here/lib/animation_checks.sh"
source "$here/lib/install_checks.sh"
source "$here/lib/runtime_choice_checks.sh"
source "$here/lib/floating_point_checks.sh"
source "$here/lib/log_file_checks.sh"

dll=$windows/src/d3d8water.dll
demo_exe=$windows/tests/helpers/demo/demo.exe
assets=$native/assets
image_stats=$native/tests/helpers/image_stats/image_stats

missing=()
for file in "$dll" "$demo_exe" "$image_stats" "$animation_frames" "$assets/testVS.vso" "$assets/water_normal_28.dds" \
  "$install_tool" "$host_install_tool" "$windows/tests/helpers/demo/demo_import.exe" "$windows/tests/helpers/demo/demo_runtime_load.exe" \
  "$stand_ins/stand_in_d3d8.dll" "$windows/tests/wine/floating_point/floating_point_scope.exe"; do
  [[ -e $file ]] || missing+=("$file")
done
if ((${#missing[@]})); then
  fail "$arch-bit: build outputs present" "missing ${missing[*]}"
  exit 1
fi

# The DLL's export and import tables need no Wine.
if [[ -x $root/tests/dll/check_tables.sh ]]; then
  "$root/tests/dll/check_tables.sh" "$dll" | sed "s|$dll|$arch-bit DLL|" || failures=$((failures + 1))
else
  fail "$arch-bit DLL: export and import tables" "tests/dll/check_tables.sh is missing"
fi

if [[ $arch == 32 ]]; then
  problem=$(wine32_problem)
  if [[ -n $problem ]]; then
    skip "32-bit" "$problem"
    exit 0
  fi
  if ! $core && ! $full32 && wine32_emulated; then
    core=true
    skip "32-bit checks beyond the core set" \
      "32-bit programs run under qemu emulation here, minutes a run; --full32 runs them all"
  fi
fi

trap stop_session EXIT
start=$SECONDS
if ! start_session "$arch"; then
  fail "$arch-bit: Wine session" "cannot start Xvfb or create the prefix; see $work"
  exit 1
fi
note "$arch-bit Wine prefix and Xvfb: $((SECONDS - start)) s"

timed "floating-point scope run" check_floating_point_scope
if $core; then
  timed "scene runs (control, plain)" check_core_pictures
  timed "missing shader run" check_missing_shader
  timed "log file runs (standard output open, closed, again)" check_log_file
  timed "recorded loop" check_animation_mapping
  timed "install tool runs (unpatched, patched, restored)" check_install_tool
  timed "install tool runs, a game loading Direct3D at run time" check_install_tool_runtime
  timed "install tool runs, a game dropped on it" check_install_tool_drop
  timed "wrapper run" check_wrapper_runtime
else
  timed "scene runs (control, plain, colours, no trigger)" check_pictures
  timed "reset run" check_reset
  timed "missing shader run" check_missing_shader
  timed "log file runs (standard output open, closed, again)" check_log_file
  timed "log file run, a missing shader" check_log_file_fatal
  timed "log file run, a read-only folder" check_log_file_read_only_folder
  timed "missing normal map run" check_missing_normal_map
  timed "corrupt normal map run" check_corrupt_normal_map
  timed "recorded loops" check_animation_repeatable
  timed "install tool runs (unpatched, patched, restored)" check_install_tool
  timed "install tool runs, two imports from d3d8.dll" check_install_tool_split
  timed "install tool run, no padding (a new section)" check_install_tool_new_section
  timed "install tool runs, a game loading Direct3D at run time" check_install_tool_runtime
  timed "install tool runs, a game dropped on it" check_install_tool_drop
  timed "runtime choice runs (wrapper, none, without Direct3DCreate8, the library itself)" check_runtime_choice
fi
note "$arch-bit total: $((SECONDS - start)) s"

((failures == 0))
