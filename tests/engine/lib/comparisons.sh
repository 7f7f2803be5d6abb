# What the tier checks of a scene's two runs. A scene's frames are compared
# by the comparison its entry in the scene list names: compare_frames_KIND
# LABEL SCENE_OUT SCENE ARCH DOC (ARCH and DOC, the list of known
# differences, for the comparisons that take them into account). "identical"
# is here; a scene that opts out of identity (a scene with the library's
# markers, say) brings its own function.

# check_exit LABEL FOLDER SCENE: the run ended with status 0, no fault, every frame drawn.
check_exit() {
  local label=$1 folder=$2 scene=$3 status
  status=$(cat "$folder/$scene.status" 2>/dev/null || echo none)
  if [[ $status == 0 ]] && ! crashed "$folder" "$scene"; then
    pass "$label: exits 0"
  else
    fail "$label: exits 0" "status $status$([[ $status == 124 ]] && echo " (time limit)"): $(
      { grep '^harness: ' "$folder/$scene.log" 2>/dev/null; tail -n 3 "$folder/$scene.err"; } | head -n 4 | tr '\n' ' ')"
  fi
}

# frames FOLDER SCENE: the frame files the run wrote, one name a line.
frames() { (cd "$1" && ls "$2"-frame-*.ppm 2>/dev/null); }

# compare_frames_identical LABEL SCENE_OUT SCENE ARCH DOC: every frame the
# plain run read back, read back through the library too and identical byte
# for byte. A differing frame writes SCENE_OUT/diff-NAME.png (and the two
# frames as plain-NAME.png and via-NAME.png) and counts as a failure unless
# DOC (docs/engine.md) lists exactly that difference for ARCH.
compare_frames_identical() {
  local label=$1 scene_out=$2 scene=$3 arch=$4 doc=$5 plain via name result cause listed=() failed=()
  plain=$(frames "$scene_out/plain" "$scene")
  via=$(frames "$scene_out/via" "$scene")
  if [[ -z $plain ]]; then
    fail "$label: frames identical through the library" "the plain run read back no frame"
    return
  fi
  if [[ $plain != "$via" ]]; then
    fail "$label: frames identical through the library" \
      "the runs read back different frames: plain $(echo $plain), via $(echo $via)"
    return
  fi
  for name in $plain; do
    cmp -s "$scene_out/plain/$name" "$scene_out/via/$name" && continue
    result=$("$ppm_frames" compare "$scene_out/plain/$name" "$scene_out/via/$name" "$scene_out/diff-${name%.ppm}.png" 2>&1)
    # Both frames beside the difference picture, for people to look at.
    "$ppm_frames" png "$scene_out/plain/$name" "$scene_out/plain-${name%.ppm}.png" 2>/dev/null
    "$ppm_frames" png "$scene_out/via/$name" "$scene_out/via-${name%.ppm}.png" 2>/dev/null
    if cause=$(documented_difference "$doc" "$scene" "$arch" "$name" "$result"); then
      listed+=("$name: $result (docs/engine.md: $cause)")
    else
      failed+=("$name: $result; see $scene_out/diff-${name%.ppm}.png")
    fi
  done
  local count
  count=$(wc -w <<<"$plain")
  if ((${#failed[@]})); then
    fail "$label: frames identical through the library" "$(printf '%s; ' "${failed[@]}")"
  elif ((${#listed[@]})); then
    pass "$label: $count frames identical through the library but for the listed differences"
    printf '# %s\n' "${listed[@]}"
  else
    pass "$label: $count frames identical through the library"
  fi
}

# log_problems FOLDER SCENE: the engine's errors and warnings of a run, one a
# line, sorted and unique, with the game folder's path taken out.
log_problems() {
  local windows_path
  windows_path=Z:$(tr '\\' / <<<"$1")
  grep -E '^(error|warning): ' "$1/$2.log" 2>/dev/null |
    sed -e "s|$windows_path|GAME|g" -e "s|$1|GAME|g" | sort -u
}

# compare_logs LABEL SCENE_OUT SCENE: no error or warning of the engine's
# through the library that the plain run did not log.
compare_logs() {
  local label=$1 scene_out=$2 scene=$3 extra
  extra=$(comm -13 <(log_problems "$scene_out/plain" "$scene") <(log_problems "$scene_out/via" "$scene"))
  if [[ ! -s $scene_out/via/$scene.log ]]; then
    fail "$label: no engine error or warning through the library beyond the plain run's" "the via run wrote no log"
  elif [[ -z $extra ]]; then
    pass "$label: no engine error or warning through the library beyond the plain run's"
  else
    fail "$label: no engine error or warning through the library beyond the plain run's" \
      "$(head -n 3 <<<"$extra" | tr '\n' ' ')"
  fi
}

# check_library_present LABEL FOLDER SCENE ARCH: the via run went through the
# library: its set-up lines at the window's size open the run's output.
check_library_present() {
  local arch=$4 size  # check_setup_lines's address_pattern reads $arch
  size=$(sed -n 's/^information: Resizing window (\([0-9]*\) \([0-9]*\))$/\1 \2/p' "$2/$3.log" | head -n 1)
  if [[ -z $size ]]; then
    fail "$1: set-up lines of the library" "the engine logged no window size"
    return
  fi
  # shellcheck disable=SC2086  # the width and the height
  check_setup_lines "$2" "$3" $size "$1"
}
