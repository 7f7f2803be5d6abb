# The two runs of a scene: "plain", the unmodified scene program on Wine's
# d3d8; "via", the same program made to load the library the way a player
# does it (d3d8water-install patch beside d3d8water.dll, which copies the
# library in as d3d8.dll), then restored. Each run has its own game folder
# under the scene's output folder, copied from the architecture's GAME folder
# (and, for via, LIBRARY folder) that prepare_game and prepare_library make
# once; the media are linked in, never copied.

# prepare_game GAME SCENES_EXE MEDIA: GAME, the folder every run's game folder
# is copied from: the scene program and a link to the media.
prepare_game() {
  mkdir -p "$1"
  cp "$2" "$1/engine_scenes.exe"
  ln -s "$3/media" "$1/media"
}

# prepare_library LIBRARY DLL ASSETS: LIBRARY, the files a player puts beside
# the game: the DLL as d3d8water.dll and the 34 asset files.
prepare_library() {
  mkdir -p "$1"
  cp "$2" "$1/d3d8water.dll"
  cp "$3"/*.vso "$3"/*.pso "$3"/water_normal_*.dds "$1/"
}

# stage_game FOLDER GAME: a fresh game folder, a copy of GAME (the link to the media copied as a link).
stage_game() {
  rm -rf "$1"
  mkdir -p "$(dirname "$1")"
  cp -R "$2" "$1"
}

# run_scene FOLDER LIMIT SCENE [ARGS...]: the scene program in FOLDER, for at
# most LIMIT seconds; output in FOLDER/SCENE.out, .err, .status.
run_scene() {
  local folder=$1 limit=$2 scene=$3
  shift 3
  run_program "$folder" "$scene" "$limit" ./engine_scenes.exe "$scene" "$@"
}

# plain_run SCENE_OUT GAME LIMIT SCENE [ARGS...]
plain_run() {
  local folder=$1/plain game=$2 limit=$3 scene=$4
  shift 4
  stage_game "$folder" "$game"
  run_scene "$folder" "$limit" "$scene" "$@"
}

# install_tool FOLDER ARGS...: the install tool's Linux build ($install) in
# FOLDER; prints its output and returns its status.
install_tool() {
  local folder=$1
  shift
  (cd "$folder" && "$install" "$@" 2>&1)
}

# via_prepare LABEL SCENE_OUT GAME LIBRARY: the via game folder, with the
# library beside the program as a player puts it, patched by the install tool
# (a check of its own). Fails when the patch did not take.
via_prepare() {
  local label=$1 folder=$2/via game=$3 library=$4 output status
  stage_game "$folder" "$game"
  cp "$library"/* "$folder/"
  cp "$folder/engine_scenes.exe" "$2/original.exe"
  output=$(install_tool "$folder" patch engine_scenes.exe)
  status=$?
  if [[ $status == 0 && -f $folder/d3d8.dll ]] && cmp -s "$library/d3d8water.dll" "$folder/d3d8.dll"; then
    pass "$label: the install tool patches the program and puts the library in as d3d8.dll"
  else
    fail "$label: the install tool patches the program and puts the library in as d3d8.dll" \
      "status $status: $(head -c 300 <<<"$output" | tr '\n' ' ')"
    return 1
  fi
}

# via_restore LABEL SCENE_OUT: the install tool's restore, checked: the
# program byte for byte as it was, the copied library gone.
via_restore() {
  local label=$1 folder=$2/via original=$2/original.exe
  local left output status
  output=$(install_tool "$folder" restore engine_scenes.exe)
  status=$?
  left=$(cd "$folder" && ls -d d3d8.dll ./*.d3d8water-* 2>/dev/null | paste -sd' ')
  if [[ $status == 0 && -z $left ]] && cmp -s "$original" "$folder/engine_scenes.exe"; then
    pass "$label: restored byte for byte, d3d8.dll and the tool's records taken away"
  else
    fail "$label: restored byte for byte, d3d8.dll and the tool's records taken away" \
      "status $status: $(head -c 200 <<<"$output" | tr '\n' ' ')$(cmp "$original" "$folder/engine_scenes.exe" 2>&1 | head -c 100)${left:+; left behind: $left}"
  fi
}

# via_run LABEL SCENE_OUT GAME LIBRARY LIMIT SCENE [ARGS...]: patch, run
# through the library, restore. Fails when there was no run through the library.
via_run() {
  local label=$1 scene_out=$2 game=$3 library=$4 limit=$5 scene=$6 ran=1
  shift 6
  if via_prepare "$label" "$scene_out" "$game" "$library"; then
    WINEDLLOVERRIDES=d3d8=n,b run_scene "$scene_out/via" "$limit" "$scene" "$@"
    ran=0
  fi
  via_restore "$label" "$scene_out"
  return $ran
}
