# The timing mode (run.sh --timing N): no comparison; each scene draws N
# frames without read-back, plain and through the library in turn (the side
# that starts changing each round), for --rounds rounds, and the scene
# program's frame times are gathered. A benchmark: the figures decide
# nothing; only the runs' exits are checked.

# time_scene LABEL SCENE_OUT SCENE
time_scene() {
  local label=$1 scene_out=$2 scene=$3 round mode folder
  stage_game "$scene_out/plain"
  via_prepare "$label" "$scene_out" || { via_restore "$label" "$scene_out"; return; }
  for round in $(seq "$rounds"); do
    # The side that goes first changes each round, so that whatever the
    # second run of a pair inherits from the first falls on both sides alike.
    local order="plain via"
    ((round % 2 == 0)) && order="via plain"
    for mode in $order; do
      folder=$scene_out/$mode
      if [[ $mode == via ]]; then
        WINEDLLOVERRIDES=d3d8=n,b run_scene "$folder" "$scene" --timing "$timing"
      else
        run_scene "$folder" "$scene" --timing "$timing"
      fi
      check_exit "$label $mode timing round $round" "$folder" "$scene"
      cp "$folder/$scene-timing.tsv" "$scene_out/$mode-round$round.tsv" 2>/dev/null
      sed -n "s/^timing $scene: \\([0-9]*\\) frames: wall mean \\([0-9.]*\\) ms, median \\([0-9.]*\\) ms; CPU mean \\([0-9.]*\\) ms, median \\([0-9.]*\\) ms\$/$arch\\t$scene\\t$mode\\t$round\\t\\1\\t\\2\\t\\3\\t\\4\\t\\5/p" \
        "$folder/$scene.out" >>"$out/timing.tsv"
    done
  done
  via_restore "$label" "$scene_out"
}

# timing_summary: the mean of each scene's round figures, plain and through the library.
timing_summary() {
  [[ -s $out/timing.tsv ]] || return
  note "timing (ms per frame, mean over the rounds): arch scene mode wall-mean wall-median cpu-mean cpu-median"
  awk -F'\t' '{ key = $1 " " $2 " " $3; n[key]++; for (i = 6; i <= 9; i++) sum[key, i] += $i }
    END { for (key in n) printf "# %s %.3f %.3f %.3f %.3f\n", key, sum[key,6]/n[key], sum[key,7]/n[key], sum[key,8]/n[key], sum[key,9]/n[key] }' \
    "$out/timing.tsv" | sort
}
