# Running the units: a queue of jobs ("ARCH MODE UNIT EXE LOG" per line) that
# WORKERS Wine sessions work off side by side. Each worker has a session of
# its own (tests/lib/session.sh: a copied prefix, its own Xvfb display,
# stopped at the end); each unit runs in a fresh working directory holding
# the assets, under a time limit.
#
# Settings read: assets (folder of the 34 asset files), timeout (seconds per
# unit), dll32/dll64 (the DLLs of the "via" runs), emulated32 (true where
# 32-bit programs run under qemu).

# take_job QUEUE: prints and removes the first job, fails when none is left.
take_job() {
  local queue=$1 job
  {
    flock 8
    job=$(head -n 1 "$queue")
    [[ -n $job ]] && sed -i 1d "$queue"
  } 8>>"$queue.lock"
  [[ -n $job ]] && echo "$job"
}

# run_job ARCH MODE UNIT EXE LOG: one unit in the current session; LOG gets
# what it wrote, standard output first, and the runner's line.
run_job() {
  local arch=$1 mode=$2 unit=$3 exe=$4 log=$5
  local folder started rc seconds dll loader
  folder=$(mktemp -d "$work/unit.XXXXXX")
  cp "$assets"/*.vso "$assets"/*.pso "$assets"/*.dds "$folder/"
  # The session's prefix runs both architectures; each has its own loader.
  loader=$(wine_loader "$arch")
  started=$(date +%s.%N)
  (
    if [[ $mode == via ]]; then
      dll=dll$arch
      # Wine shows the Unix root as drive Z:.
      export D3D8WATER_CONFORMANCE_DLL="Z:${!dll//\//\\}"
    fi
    # As in session.sh: Mesa's rasteriser threads are what qemu-user handles worst.
    [[ $arch == 32 && $emulated32 == true ]] && export LP_NUM_THREADS=0
    run_program "$folder" unit "$timeout" "$exe" "$unit"
  )
  rc=$(cat "$folder/unit.status")
  seconds=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')
  cat "$folder/unit.out" "$folder/unit.err" >"$log"
  echo "runner: exit $rc after $seconds s" >>"$log"
  # A unit that hung may leave Wine processes behind: end this session's.
  [[ $rc == 124 || $rc == 137 ]] && wineserver -k 2>/dev/null
  rm -rf "$folder"
  echo "  $arch-bit $mode $unit: $(unit_outcome "$log" "$unit" | awk -F'\t' '{ print $1 ", " $2 " checks, " $3 " failures, " $7 " s" }')"
}

# worker NUMBER QUEUE OUT: a session that takes jobs until the queue is empty.
worker() {
  local number=$1 queue=$2 out=$3 job
  (
    trap stop_session EXIT
    if ! start_session 64 >"$out/session-$number.log" 2>&1; then
      echo "  session $number: cannot start Xvfb or make the Wine prefix (see $out/session-$number.log)"
      exit 1
    fi
    while job=$(take_job "$queue"); do
      # shellcheck disable=SC2086
      run_job $job
    done
  )
}

# run_jobs QUEUE WORKERS OUT: runs every job of QUEUE; jobs no session could
# take stay in QUEUE.
run_jobs() {
  local queue=$1 workers=$2 out=$3 number pids=()
  for number in $(seq "$workers"); do
    worker "$number" "$queue" "$out" &
    pids+=($!)
    sleep 1   # the first session makes the shared prefix template; the others wait for it
  done
  wait "${pids[@]}"
}
