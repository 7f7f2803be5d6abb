# Which d3d8.dll the library uses: the one in the game's folder where there
# is one (a wrapper a player keeps there), else the system's; never one that
# lacks Direct3DCreate8 or is the library itself. Wine loads a d3d8.dll from
# a program's folder only where d3d8 is set to native first, as players of
# wrappers set it (WINEDLLOVERRIDES=d3d8=n,b); each run below sets it, so
# that the folder's file alone decides.

stand_ins=$windows/tests/wine/stand_in_runtime

# wrapper_run NAME FILE: the demo with FILE as the d3d8.dll of its folder (none if empty); sets $folder.
wrapper_run() {
  folder=$(stage "$1")
  [[ -n $2 ]] && cp "$2" "$folder/d3d8.dll"
  WINEDLLOVERRIDES=d3d8=n,b run_demo "$folder" "$1" --frames 3 --interval-ms 20
  check_clean_exit "$folder" "$1"
  local draws
  draws=$(water_pass_lines "$folder" "$1")
  expect "$1: the library draws the water" "$draws water draws in 3 frames" test "$draws" -eq 3
}

stand_in_line='stand-in d3d8.dll: Direct3DCreate8(220) forwarded to the system runtime'

check_wrapper_runtime() {
  local folder
  wrapper_run wrapper "$stand_ins/stand_in_d3d8.dll"
  expect "wrapper: the library created Direct3D through the game folder's d3d8.dll" \
    "$(head -n 3 "$folder/wrapper.out" | tr '\n' ' ')" grep -qxF "$stand_in_line" "$folder/wrapper.out"
}

check_runtime_choice() {
  local folder
  check_wrapper_runtime

  wrapper_run no-wrapper ""
  expect "no-wrapper: the system runtime" "$(grep -c stand-in "$folder/no-wrapper.out") stand-in lines" \
    eval '! grep -q stand-in "$folder/no-wrapper.out"'

  # Loaded, passed over and freed at the first Direct3DCreateF, before the device exists.
  wrapper_run without-create "$stand_ins/stand_in_d3d8_without_create.dll"
  local out=$folder/without-create.out loaded unloaded setup
  loaded=$(grep -n 'd3d8.dll without Direct3DCreate8: loaded' "$out" | cut -d: -f1)
  unloaded=$(grep -n 'd3d8.dll without Direct3DCreate8: unloaded' "$out" | cut -d: -f1)
  setup=$(grep -nx '640 480' "$out" | head -n1 | cut -d: -f1)
  expect "without-create: the folder's d3d8.dll without Direct3DCreate8 is loaded, passed over and freed" \
    "loaded at line ${loaded:-none}, unloaded at ${unloaded:-none}, set-up at ${setup:-none}" \
    eval '[[ -n $loaded && -n $unloaded && -n $setup ]] && ((loaded < unloaded && unloaded < setup))'

  # The library renamed d3d8.dll in the folder exports no Direct3DCreate8: passed over.
  wrapper_run itself "$dll"
}
