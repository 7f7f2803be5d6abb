# The baseline kept between runs: the logs of the plain runs (tests calling
# Wine's d3d8 directly) that ran to their summary line, in the private cache,
# one folder per architecture and key. The key covers what decides the
# plain runtime's answers: the installed Wine, Mesa and Xvfb, the test sources
# and the test program itself (its build is reproducible, so its hash is).
# Several runs of a unit may be stored; a location failed in any of them
# belongs to the baseline (see docs/conformance.md on flaky locations).

# baseline_folder CACHE ARCH SOURCES EXE: prints the folder for that key.
baseline_folder() {
  local cache=$1 arch=$2 sources=$3 exe=$4 key
  key=$(
    {
      "$(wine_loader 64)" --version 2>/dev/null
      dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' \
        libwine:amd64 libwine:i386 libgl1-mesa-dri:amd64 libgl1-mesa-dri:i386 xvfb 2>/dev/null
      cat "$sources/PACKAGE"
      (cd "$sources" && sha256sum dlls/d3d8/tests/*.c include/wine/*.h)
      sha256sum <"$exe"
    } | sha256sum | cut -c1-16
  )
  echo "$cache/baseline/win$arch-$key"
}

# baseline_logs FOLDER UNIT: the stored logs of UNIT, oldest first.
baseline_logs() {
  ls -1tr "$1/$2"/*.log 2>/dev/null
}

# baseline_store FOLDER UNIT LOG: keeps LOG if the unit ran to its end.
baseline_store() {
  local folder=$1 unit=$2 log=$3
  [[ $(unit_outcome "$log" "$unit" | cut -f1) == complete ]] || return 1
  mkdir -p "$folder/$unit"
  cp "$log" "$folder/$unit/$(date -u +%Y%m%d-%H%M%S)-$$-$RANDOM.log"
}

# baseline_locations FOLDER UNIT: "location FAILED_RUNS/RUNS" for every
# location that failed in at least one stored run.
baseline_locations() {
  local folder=$1 unit=$2 log runs=0
  local -A seen=()
  local location
  while read -r log; do
    runs=$((runs + 1))
    while read -r location _; do
      seen[$location]=$((${seen[$location]:-0} + 1))
    done < <(failure_locations "$log")
  done < <(baseline_logs "$folder" "$unit")
  for location in "${!seen[@]}"; do
    echo "$location ${seen[$location]}/$runs"
  done | sort -t: -k1,1 -k2,2n
}
