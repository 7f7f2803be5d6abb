#!/usr/bin/env bash
# How often a game dies by a signal as it ends after a fatal box, with the
# library and without it. A measurement, not a check: it decides nothing.
# Each round runs the demo twice in a fresh game folder under Wine:
#   library  through d3d8water.dll with water_normal_0.dds emptied, so that the
#            library shows "Can't load texture" inside CreateDevice and calls
#            exit(0) with the device alive;
#   control  without the DLL (--control --box-and-exit): the demo itself shows a
#            box once the device exists and calls exit(0) with the device alive.
# A run that dies by a signal keeps its folder (and a core file, where the
# machine writes them into the working folder) under --keep.
#
# usage: tests/wine/exit_after_box.sh [options]
#   --arch 32|64       the DLL and demo to run (default 64)
#   --rounds N         rounds of the two runs (default 100)
#   --threads N        LP_NUM_THREADS for Mesa (default: Mesa's own choice)
#   --keep DIR         where the folders of the runs that died go (default out/exit-after-box)
#   --native-build DIR the native preset's build (assets); default build/native
#   --windows-build DIR the win32 or win64 preset's build; default build/win<arch>
#
# Prints a "# ..." line per death and a summary line per side.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

source "$root/tests/lib/options.sh"
arch=64 rounds=100 threads= keep=$root/out/exit-after-box native=$root/build/native windows=
parse_options "$@" <<'EOF'
--arch           arch     value
--rounds         rounds   value
--threads        threads  value
--keep           keep     value
--native-build   native   value
--windows-build  windows  value
EOF
[[ $arch == 32 || $arch == 64 ]] || usage_error "--arch is 32 or 64"
[[ $rounds =~ ^[0-9]+$ ]] || usage_error "--rounds is a number"
windows=${windows:-$root/build/win$arch}

source "$root/tests/lib/report.sh"
source "$root/tests/lib/session.sh"
dll=$windows/src/d3d8water.dll
demo_exe=$windows/tests/helpers/demo/demo.exe
assets=$native/assets
for file in "$dll" "$demo_exe" "$assets/water_normal_0.dds"; do
  [[ -e $file ]] || { echo "exit_after_box.sh: missing $file" >&2; exit 1; }
done

start_session "$arch" || { echo "exit_after_box.sh: no Wine session" >&2; exit 1; }
trap stop_session EXIT
unset LP_NUM_THREADS
[[ -n $threads ]] && export LP_NUM_THREADS=$threads
ulimit -c unlimited 2>/dev/null
mkdir -p "$keep"

declare -A ended=([library]=0 [control]=0) died=([library]=0 [control]=0)
for ((round = 1; round <= rounds; ++round)); do
  for side in library control; do
    folder=$(stage "round-$round-$side")
    if [[ $side == library ]]; then
      : >"$folder/water_normal_0.dds"
      run_demo "$folder" run --frames 1
    else
      rm "$folder/d3d8water.dll"
      run_demo "$folder" run --control --box-and-exit
    fi
    status=$(cat "$folder/run.status")
    if ! grep -q '^MessageBox: ' "$folder/run.err"; then
      note "round $round $side: no box (status $status)"
    elif ((status > 128)); then
      died[$side]=$((died[$side] + 1))
      note "round $round $side: died by signal $((status - 128)): $(grep -v '^MessageBox: ' "$folder/run.err" | head -n2 | tr '\n' ' ')"
      rm -rf "$keep/round-$round-$side"
      mv "$folder" "$keep/"
      continue
    elif ((status == 0)); then
      ended[$side]=$((ended[$side] + 1))
    else
      note "round $round $side: exit status $status"
    fi
    rm -rf "$folder"
  done
done
for side in library control; do
  note "$arch-bit $side: $rounds runs, ${ended[$side]} ended with status 0 after the box, ${died[$side]} died by a signal"
done
