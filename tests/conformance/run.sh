#!/usr/bin/env bash
# The conformance tier: Wine's own Direct3D 8 tests (units device, stateblock,
# visual), taken from Debian's source package of the installed Wine and built
# for i686 and x86_64, run under Wine (Xvfb, Mesa) once against Wine's d3d8
# (the baseline) and once with every Direct3DCreate8 call of the tests sent
# to the DLL's Direct3DCreateF ("via"). docs/conformance.md describes it.
#
# usage: tests/conformance/run.sh [options]
#   --arch 32|64|both     architectures (default both)
#   --units "U ..."       units, from: device stateblock visual (default all three)
#   --dll PATH            the DLL of the via runs; its architecture is read from
#                         the file (give it once per architecture; default
#                         build/win32/src/d3d8water.dll and build/win64/src/d3d8water.dll)
#   --assets DIR          the 34 asset files (default build/native/assets)
#   --jobs N              Wine sessions side by side (default 2: see docs/conformance.md)
#   --timeout SEC         time limit per unit (default 1200; 3600 for 32-bit under qemu)
#   --baseline-runs N     stored baseline runs each unit needs before it is trusted
#                         (default 1); the missing ones run first
#   --rerun-baseline      one more baseline run of each unit, added to the stored ones
#   --no-confirm          no further baseline run for a unit that fails at 1 to 3
#                         places beyond the baseline
#   --full32              all units for 32-bit even where it runs under qemu
#   --doc FILE            the list of known differences (default docs/conformance.md)
#   --cache DIR           Wine's sources and the stored baseline
#                         (default $D3D8WATER_CONFORMANCE_CACHE or /tmp/d3d8water-conformance)
#   --out DIR             logs and the summary (default out/conformance); emptied first,
#                         so it must be new, empty or one this tier wrote before
#
# Prints one "PASS: ..." or "FAIL: ..." line per unit and architecture (and a
# FAIL line for anything that keeps the tier from running), then the table of
# figures and the failure locations beyond the baseline. A unit fails when it
# crashes, hangs or stops before its summary line, in either mode, or when the
# DLL makes it fail at a location that the baseline does not fail and that
# docs/conformance.md does not list for the Wine whose tests ran. Where
# docs/conformance.md lists nothing for that Wine, a SKIP line says so and
# those locations are shown but not judged.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

source "$root/tests/lib/options.sh"
source "$root/tests/lib/out_folder.sh"
arches="64 32" units="device stateblock visual" dlls=() assets=$root/build/native/assets
jobs=2 timeout= baseline_runs=1 rerun_baseline=false confirm=true full32=false
doc=$root/docs/conformance.md cache=${D3D8WATER_CONFORMANCE_CACHE:-/tmp/d3d8water-conformance}
default_out=$root/out/conformance out=$default_out no_confirm=false
parse_options "$@" <<'EOF'
--arch            arches          value
--units           units           value
--dll             dlls            list
--assets          assets          value
--jobs            jobs            value
--timeout         timeout         value
--baseline-runs   baseline_runs   value
--rerun-baseline  rerun_baseline  flag
--no-confirm      no_confirm      flag
--full32          full32          flag
--doc             doc             value
--cache           cache           value
--out             out             value
EOF
arches=$(arch_list "$arches") || exit 2
units=${units//,/ }
$no_confirm && confirm=false
for unit in $units; do
  [[ $unit == device || $unit == stateblock || $unit == visual ]] ||
    usage_error "no unit '$unit' (units: device stateblock visual)"
done
[[ $jobs =~ ^[1-9][0-9]*$ ]] || usage_error "--jobs is a number from 1"
[[ $baseline_runs =~ ^[0-9]+$ ]] || usage_error "--baseline-runs is a number"

source "$root/tests/lib/session.sh"
source "$here/lib/unit_log.sh"
source "$here/lib/documented.sh"
source "$here/lib/baseline_store.sh"
source "$here/lib/workers.sh"
source "$here/lib/judgement.sh"
source "$here/lib/wine_source.sh"

export WINEDEBUG=-all
started=$SECONDS
take_out_folder "$out" conformance "$default_out" || exit 2
out=$(cd "$out" && pwd)
setup_failures=0
setup_fail() { echo "FAIL: conformance setup: $*"; setup_failures=$((setup_failures + 1)); }

# ---- which units run where
emulated32=false
wine32_emulated && emulated32=true
declare -A units_of=()
for arch in $arches; do
  units_of[$arch]=$units
  [[ $arch == 32 ]] || continue
  problem=$(wine32_problem)
  if [[ -n $problem ]]; then
    for unit in $units; do echo "SKIP: $unit 32-bit: $problem"; done
    units_of[32]=
  elif [[ $emulated32 == true && $full32 == false ]]; then
    # Under qemu a 32-bit device or visual unit takes far longer than CI allows.
    units_of[32]=
    for unit in $units; do
      if [[ $unit == stateblock ]]; then
        units_of[32]=stateblock
      else
        echo "SKIP: $unit 32-bit: 32-bit programs run under qemu emulation here; the i686 run is cut to the stateblock unit to fit CI's time (--full32 runs all)"
      fi
    done
  fi
done
timeout=${timeout:-$([[ $emulated32 == true ]] && echo 3600 || echo 1200)}

# ---- what the runs need
wine_version=
if ! sources=$(wine_test_sources "$cache" 2>"$out/fetch.log"); then
  setup_fail "Wine's test sources: $(tail -n 3 "$out/fetch.log" | tr '\n' ' ')"
else
  # The locations in docs/conformance.md are line numbers of these sources.
  wine_version=$(sed -n 's/^wine=//p' "$sources/PACKAGE")
  echo "Wine's tests: $(cat "$sources/PACKAGE")"
fi
declare -A exe_dir=() dll_path=() baseline_dir=()
for dll in "${dlls[@]}"; do
  case $(x86_64-w64-mingw32-objdump -f "$dll" 2>/dev/null | sed -n 's/.*file format //p') in
    pei-i386) dll_path[32]=$(readlink -f "$dll") ;;
    pei-x86-64) dll_path[64]=$(readlink -f "$dll") ;;
    *) setup_fail "--dll $dll is not a Windows DLL" ;;
  esac
done
for arch in $arches; do
  [[ -n ${units_of[$arch]} ]] || continue
  dll=${dll_path[$arch]:-$root/build/win$arch/src/d3d8water.dll}
  if [[ ! -f $dll ]]; then
    setup_fail "$arch-bit DLL $dll is missing (scripts/build makes it)"; units_of[$arch]=; continue
  fi
  # shellcheck disable=SC2034  # read by run_job through dll32/dll64
  declare "dll$arch=$(readlink -f "$dll")"
  if ! grep -qE '\] Direct3DCreateF$' <<<"$(x86_64-w64-mingw32-objdump -p "$dll" 2>/dev/null)"; then
    setup_fail "$dll does not export Direct3DCreateF"; units_of[$arch]=; continue
  fi
  [[ -n ${sources:-} ]] || { units_of[$arch]=; continue; }
  exe_dir[$arch]=$root/build/conformance/win$arch
  if ! "$here/build_tests.sh" "$arch" "$sources" "${exe_dir[$arch]}" >"$out/build-$arch.log" 2>&1; then
    setup_fail "building the $arch-bit tests: $(tail -n 3 "$out/build-$arch.log" | tr '\n' ' ')"
    units_of[$arch]=; continue
  fi
  baseline_dir[$arch]=$(baseline_folder "$cache" "$arch" "$sources" "${exe_dir[$arch]}/plain.exe")
done
asset_count=$(ls "$assets"/*.vso "$assets"/*.pso "$assets"/*.dds 2>/dev/null | wc -l)
if ((asset_count != 34)); then
  setup_fail "$assets holds $asset_count of the 34 asset files (the native preset's assets target makes them)"
  for arch in $arches; do units_of[$arch]=; done
fi
[[ -f $doc ]] || echo "note: $doc is missing: every failure location beyond the baseline counts as unexplained"

# ---- the runs: the longest units first, so that the sessions end together
queue=$out/queue
: >"$queue"
for unit in device visual stateblock; do
  for arch in $arches; do
    [[ " ${units_of[$arch]} " == *" $unit "* ]] || continue
    stored=$(baseline_logs "${baseline_dir[$arch]}" "$unit" | wc -l)
    needed=$((baseline_runs > stored ? baseline_runs - stored : 0))
    [[ $rerun_baseline == true ]] && needed=$((needed + 1))
    for run in $(seq "$needed"); do
      echo "$arch baseline $unit ${exe_dir[$arch]}/plain.exe $out/$arch-baseline-$unit-$run.log" >>"$queue"
    done
    echo "$arch via $unit ${exe_dir[$arch]}/via.exe $out/$arch-via-$unit.log" >>"$queue"
  done
done
if [[ -s $queue ]]; then
  echo "running $(wc -l <"$queue") unit runs in $jobs Wine session(s), logs in $out"
  run_jobs "$queue" "$jobs" "$out"
  store_baseline_logs
fi

# ---- the verdict. A unit that failed at a few places beyond the baseline gets
# one more baseline run first: the plain runtime may fail them now and then.
judge_all >"$out/verdict.txt"
if [[ $confirm == true ]] && grep -q '^confirmable ' "$out/verdict.txt"; then
  : >"$queue"
  while read -r _ arch unit; do
    echo "$arch baseline $unit ${exe_dir[$arch]}/plain.exe $out/$arch-baseline-$unit-confirm.log" >>"$queue"
  done < <(grep '^confirmable ' "$out/verdict.txt")
  echo "confirming with another baseline run: $(awk '{ print $1 "-bit " $3 }' "$queue" | paste -sd, -)"
  run_jobs "$queue" "$jobs" "$out"
  store_baseline_logs
  judge_all >"$out/verdict.txt"
fi
report
echo "conformance tier: $((SECONDS - started)) s wall time"
((setup_failures == 0)) && ! grep -q '^FAIL: ' "$out/report.txt"
