# The timing mode (run.sh --timing N): no comparison; each scene draws N
# frames without read-back, plain and through the library in turn (the side
# that starts changing each round), for --rounds rounds, and the scene
# program's frame times are gathered. A benchmark: the figures decide
# nothing; only the runs' exits are checked.

# time_scene LABEL SCENE_OUT SCENE ARCH GAME LIBRARY LIMIT FRAMES ROUNDS TSV:
# ROUNDS rounds of both runs (from GAME and LIBRARY, as lib/scene_runs.sh
# makes them, each for at most LIMIT seconds) drawing FRAMES frames; the
# figures appended to TSV.
time_scene() {
  local label=$1 scene_out=$2 scene=$3 arch=$4 game=$5 library=$6 limit=$7 frame_count=$8 rounds=$9 tsv=${10}
  local round mode folder
  stage_game "$scene_out/plain" "$game"
  via_prepare "$label" "$scene_out" "$game" "$library" || { via_restore "$label" "$scene_out"; return; }
  for round in $(seq "$rounds"); do
    # The side that goes first changes each round, so that whatever the
    # second run of a pair inherits from the first falls on both sides alike.
    local order="plain via"
    ((round % 2 == 0)) && order="via plain"
    for mode in $order; do
      folder=$scene_out/$mode
      if [[ $mode == via ]]; then
        WINEDLLOVERRIDES=d3d8=n,b run_scene "$folder" "$limit" "$scene" --timing "$frame_count"
      else
        run_scene "$folder" "$limit" "$scene" --timing "$frame_count"
      fi
      check_exit "$label $mode timing round $round" "$folder" "$scene"
      cp "$folder/$scene-timing.tsv" "$scene_out/$mode-round$round.tsv" 2>/dev/null
      sed -n "s/^timing $scene: \\([0-9]*\\) frames: wall mean \\([0-9.]*\\) ms, median \\([0-9.]*\\) ms; CPU mean \\([0-9.]*\\) ms, median \\([0-9.]*\\) ms\$/$arch\\t$scene\\t$mode\\t$round\\t\\1\\t\\2\\t\\3\\t\\4\\t\\5/p" \
        "$folder/$scene.out" >>"$tsv"
    done
  done
  via_restore "$label" "$scene_out"
}

# timing_summary TSV: the mean of each scene's round figures in TSV, plain and through the library.
timing_summary() {
  [[ -s $1 ]] || return
  note "timing (ms per frame, mean over the rounds): arch scene mode wall-mean wall-median cpu-mean cpu-median"
  awk -F'\t' '{ key = $1 " " $2 " " $3; n[key]++; for (i = 6; i <= 9; i++) sum[key, i] += $i }
    END { for (key in n) printf "# %s %.3f %.3f %.3f %.3f\n", key, sum[key,6]/n[key], sum[key,7]/n[key], sum[key,8]/n[key], sum[key,9]/n[key] }' \
    "$1" | sort
}
