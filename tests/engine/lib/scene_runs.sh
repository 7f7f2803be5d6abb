# The two runs of a scene: "plain", the unmodified scene program on Wine's
# d3d8; "via", the same program made to load the library the way a player
# does it (d3d8water-install patch beside d3d8water.dll, which copies the
# library in as d3d8.dll), then restored. Each run has its own game folder
# under the scene's output folder; the media are linked in, never copied.

# stage_game FOLDER: the scene program and the media in a fresh game folder.
stage_game() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$scenes_exe" "$1/engine_scenes.exe"
  ln -s "$media/media" "$1/media"
}

# run_scene FOLDER SCENE [ARGS...]: the scene program in FOLDER; output in FOLDER/SCENE.out, .err, .status.
run_scene() {
  local folder=$1 scene=$2
  shift 2
  run_program "$folder" "$scene" "$run_timeout" ./engine_scenes.exe "$scene" "$@"
}

# plain_run SCENE_OUT SCENE [ARGS...]
plain_run() {
  local folder=$1/plain scene=$2
  shift 2
  stage_game "$folder"
  run_scene "$folder" "$scene" "$@"
}

# install_tool FOLDER ARGS...: the install tool's Linux build in FOLDER; its
# output in $tool_output, its status in $tool_status.
install_tool() {
  local folder=$1
  shift
  tool_output=$(cd "$folder" && "$install" "$@" 2>&1)
  tool_status=$?
}

# via_prepare LABEL SCENE_OUT: the via game folder, with the library beside
# the program as a player puts it, patched by the install tool (a check of its
# own). Fails when the patch did not take.
via_prepare() {
  local label=$1 folder=$2/via
  stage_game "$folder"
  cp "$dll" "$folder/d3d8water.dll"
  cp "$assets"/*.vso "$assets"/*.pso "$assets"/water_normal_*.dds "$folder/"
  cp "$folder/engine_scenes.exe" "$2/original.exe"
  install_tool "$folder" patch engine_scenes.exe
  if [[ $tool_status == 0 && -f $folder/d3d8.dll ]] && cmp -s "$dll" "$folder/d3d8.dll"; then
    pass "$label: the install tool patches the program and puts the library in as d3d8.dll"
  else
    fail "$label: the install tool patches the program and puts the library in as d3d8.dll" \
      "status $tool_status: $(head -c 300 <<<"$tool_output" | tr '\n' ' ')"
    return 1
  fi
}

# via_restore LABEL SCENE_OUT: the install tool's restore, checked: the
# program byte for byte as it was, the copied library gone.
via_restore() {
  local label=$1 folder=$2/via original=$2/original.exe
  local left
  install_tool "$folder" restore engine_scenes.exe
  left=$(cd "$folder" && ls -d d3d8.dll ./*.d3d8water-* 2>/dev/null | paste -sd' ')
  if [[ $tool_status == 0 && -z $left ]] && cmp -s "$original" "$folder/engine_scenes.exe"; then
    pass "$label: restored byte for byte, d3d8.dll and the tool's records taken away"
  else
    fail "$label: restored byte for byte, d3d8.dll and the tool's records taken away" \
      "status $tool_status: $(head -c 200 <<<"$tool_output" | tr '\n' ' ')$(cmp "$original" "$folder/engine_scenes.exe" 2>&1 | head -c 100)${left:+; left behind: $left}"
  fi
}

# via_run LABEL SCENE_OUT SCENE [ARGS...]: patch, run through the library,
# restore. Fails when there was no run through the library.
via_run() {
  local label=$1 scene_out=$2 scene=$3 ran=1
  shift 3
  if via_prepare "$label" "$scene_out"; then
    WINEDLLOVERRIDES=d3d8=n,b run_scene "$scene_out/via" "$scene" "$@"
    ran=0
  fi
  via_restore "$label" "$scene_out"
  return $ran
}
