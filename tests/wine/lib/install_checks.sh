# The install tool end to end: the demo built as an unmodified game (it
# imports Direct3DCreate8 from d3d8.dll) is checked, patched and restored by
# the tool's Windows build under Wine, and run at each step: unpatched it is
# the control, patched it draws the water through the library, restored it
# is the original byte for byte and draws the control picture again.

install_tool=$windows/tools/shipped/install/d3d8water-install.exe
host_install_tool=$native/tools/shipped/install/d3d8water-install

# run_tool FOLDER ARGS...: the Windows build of the tool, run in FOLDER; its
# output (both streams) in $tool_output, its exit status in $tool_status.
run_tool() {
  local folder=$1
  shift
  run_program "$folder" tool 300 "$install_tool" "$@"
  tool_status=$(<"$folder/tool.status")
  tool_output=$(cat "$folder/tool.out" "$folder/tool.err")
}

# expect_tool NAME STATUS TEXT ARGS...: the tool's run in $folder ends with
# STATUS and says TEXT.
expect_tool() {
  local name=$1 status=$2 text=$3
  shift 3
  run_tool "$folder" "$@"
  expect "$name" "status $tool_status: $(head -c 300 <<<"$tool_output" | tr '\n' ' ')" \
    eval '[[ $tool_status == "$status" && $tool_output == *"$text"* ]]'
}

# stage_game NAME VARIANT: a game folder whose demo.exe is the VARIANT build of the demo.
stage_game() {
  local game
  game=$(stage "$1")
  cp "$windows/tests/helpers/demo/$2.exe" "$game/demo.exe"
  echo "$game"
}

# game_run FOLDER NAME: the game for three frames with a picture, then the
# checks of a clean exit.
game_run() {
  run_demo "$1" "$2" --frames 3 --interval-ms 20 --out "$2.png"
  check_clean_exit "$1" "$2"
}

check_install_tool() {
  local folder original
  folder=$(stage_game install demo_import)
  original=$work/install-original.exe
  cp "$folder/demo.exe" "$original"

  expect_tool "install: check finds the import of Direct3DCreate8" 0 "imports Direct3DCreate8 from d3d8.dll" check demo.exe
  expect "install: the linker's header checksum holds by the tool's reckoning" "$tool_output" \
    eval '[[ $tool_output == *"header checksum: holds"* ]]'
  game_run "$folder" unpatched
  expect "unpatched: no library output" "$(head -c 200 "$folder/unpatched.out")" test ! -s "$folder/unpatched.out"

  expect_tool "install: patch" 0 "Direct3DCreate8 from d3d8.dll is now Direct3DCreateF from d3d8water.dll" patch demo.exe
  note "patch said: $(tr '\n' ' ' <<<"$tool_output")"
  expect "install: the original is kept beside the game" "backup differs or is missing" \
    cmp -s "$original" "$folder/demo.exe.d3d8water-original"
  # One set of sources: the host build patches to the same bytes.
  cp "$original" "$work/host-patched.exe"
  "$host_install_tool" patch "$work/host-patched.exe" >/dev/null 2>&1
  expect "install: the host build of the tool patches to the same bytes" "the two patched files differ" \
    cmp -s "$work/host-patched.exe" "$folder/demo.exe"
  expect_tool "install: check finds the patched import" 3 "imports Direct3DCreateF from d3d8water.dll (patched)" check demo.exe
  expect "install: the patched game's checksum holds" "$tool_output" eval '[[ $tool_output == *"header checksum: holds"* ]]'
  expect_tool "install: a second patch is refused" 3 "already imports Direct3DCreateF" patch demo.exe

  game_run "$folder" patched
  check_setup_lines "$folder" patched 640 480
  local draws
  draws=$(water_pass_lines "$folder" patched)
  expect "patched: one water draw per frame" "$draws water draws in 3 frames" test "$draws" -eq 3
  check_effect_picture patched "$folder/patched.png" "$folder/unpatched.png"

  expect_tool "install: restore" 0 "restored demo.exe" restore demo.exe
  expect "install: restored byte for byte" "the restored game differs from the original" cmp -s "$original" "$folder/demo.exe"
  expect "install: the backup is gone after the restore" "still there" test ! -e "$folder/demo.exe.d3d8water-original"
  game_run "$folder" restored
  expect "restored: no library output" "$(head -c 200 "$folder/restored.out")" test ! -s "$folder/restored.out"
  check_same_picture restored "$folder/restored.png" "$folder/unpatched.png"

  # What the Windows build refuses, and the file it leaves alone.
  expect_tool "install: restore without a backup is refused" 1 "no backup" restore demo.exe
  chmod a-w "$folder/demo.exe"
  expect_tool "install: a read-only game is refused" 1 "is read-only" patch demo.exe
  chmod u+w "$folder/demo.exe"
  expect "install: the refused game is untouched, no backup made" "changed" \
    eval 'cmp -s "$original" "$folder/demo.exe" && [[ ! -e $folder/demo.exe.d3d8water-original ]]'
  # The demo itself loads the library by name, and Direct3D for its control runs: no way in.
  cp "$demo_exe" "$folder/loader-demo.exe"
  expect_tool "install: a game that loads the library itself is named" 4 "names both Direct3DCreate8 and Direct3DCreateF" \
    check loader-demo.exe
  expect_tool "install: a shader file is no Windows program" 5 "not a Windows program" check testVS.vso
}

# patch_run_restore LABEL RUN VARIANT PREPARE SAYS: the VARIANT build of the
# game, made ready by PREPARE (a command given its path, or :), is patched
# (the tool saying SAYS), draws the water through the library in the run
# RUN, and is restored byte for byte.
patch_run_restore() {
  local label=$1 run=$2 folder original draws
  folder=$(stage_game "$run" "$3")
  $4 "$folder/demo.exe"
  original=$work/$run-original.exe
  cp "$folder/demo.exe" "$original"
  expect_tool "$label: patch" 0 "$5" patch demo.exe
  game_run "$folder" "$run"
  draws=$(water_pass_lines "$folder" "$run")
  expect "$run: one water draw per frame" "$draws water draws in 3 frames" test "$draws" -eq 3
  expect_tool "$label: restore" 0 "restored demo.exe" restore demo.exe
  expect "$label: restored byte for byte" "differs" cmp -s "$original" "$folder/demo.exe"
}

# A game that takes more than Direct3DCreate8 from d3d8.dll: the patched game
# calls DebugSetMute first, which must still come from d3d8.dll.
check_install_tool_split() {
  patch_run_restore "install, two imports" patched-more demo_import_more : "still from d3d8.dll: DebugSetMute"
}

# u32 FILE OFFSET / u16 FILE OFFSET: a little-endian number from the file.
u32() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
u16() { od -An -t u2 -j "$2" -N 2 "$1" | tr -d ' '; }

# fill_padding EXE: fills the padding after every section's contents with
# 0xCC bytes, as a game laid out without slack would have it: the tool then
# finds no room in a section and adds one.
fill_padding() {
  local exe=$1 nt sections table at i virtual raw pointer
  nt=$(u32 "$exe" 60)
  sections=$(u16 "$exe" $((nt + 6)))
  table=$((nt + 24 + $(u16 "$exe" $((nt + 20)))))
  for ((i = 0; i < sections; i++)); do
    at=$((table + i * 40))
    virtual=$(u32 "$exe" $((at + 8)))
    raw=$(u32 "$exe" $((at + 16)))
    pointer=$(u32 "$exe" $((at + 20)))
    if ((raw > virtual && virtual > 0)); then
      head -c $((raw - virtual)) /dev/zero | tr '\0' '\314' |
        dd of="$exe" bs=1 seek=$((pointer + virtual)) conv=notrunc status=none
    fi
  done
}

# A game whose sections have no padding to spare: the new import entries go
# into a new section, which the loader must accept.
check_install_tool_new_section() {
  patch_run_restore "install, no padding" patched-full demo_import_more fill_padding \
    "the new import entries are in a new section, .d3d8w"
}

# same_install FOLDER OTHER: the game and its d3d8.dll in FOLDER and OTHER are the same bytes.
same_install() { cmp -s "$1/demo.exe" "$2/demo.exe" && cmp -s "$1/d3d8.dll" "$2/d3d8.dll"; }

# runtime_run FOLDER NAME: game_run with the d3d8.dll of the game's folder
# preferred, as Wine needs it for such a file to be loaded at all.
runtime_run() { WINEDLLOVERRIDES=d3d8=n,b game_run "$@"; }

# A game that loads Direct3D at run time, as an engine does (demo_runtime_load:
# LoadLibrary("d3d8.dll"), GetProcAddress "Direct3DCreate8"): check names the
# case (status 6); patch changes the name to Direct3DCreateF and copies the
# library beside it as d3d8.dll; the game then draws the water through it;
# restore gives the program back byte for byte and removes the copy. The
# Windows build of the tool under Wine and the Linux build each patch and
# restore a copy, to the same bytes; both copies are run.
check_install_tool_runtime() {
  local folder host original draws run
  folder=$(stage_game runtime demo_runtime_load)
  original=$work/runtime-original.exe
  cp "$folder/demo.exe" "$original"

  expect_tool "install, run time: check names the run-time load" 6 \
    "loads Direct3D at run time and asks d3d8.dll for Direct3DCreate8 by name (in .rdata)" check demo.exe
  runtime_run "$folder" runtime-unpatched
  expect "runtime-unpatched: no library output" "$(head -c 200 "$folder/runtime-unpatched.out")" \
    test ! -s "$folder/runtime-unpatched.out"

  expect_tool "install, run time: patch" 0 "Direct3DCreate8 in .rdata, is now Direct3DCreateF" patch demo.exe
  note "patch said: $(tr '\n' ' ' <<<"$tool_output")"
  expect "install, run time: d3d8.dll beside the game is the library" "missing or different" cmp -s "$dll" "$folder/d3d8.dll"
  expect "install, run time: the original is kept, the copy recorded" "backup differs or a file is missing" \
    eval 'cmp -s "$original" "$folder/demo.exe.d3d8water-original" && [[ -s $folder/d3d8.dll.d3d8water-copied ]]'
  expect "install, run time: one byte of the program changed" "$(cmp -l "$original" "$folder/demo.exe" | wc -l) bytes" \
    eval '[[ $(cmp -l "$original" "$folder/demo.exe" | wc -l) -le 5 ]] && [[ $(cmp -l "$original" "$folder/demo.exe" | awk "\$3 == 106" | wc -l) == 1 ]]'
  expect_tool "install, run time: check finds it patched" 3 "asks d3d8.dll for Direct3DCreateF (in .rdata; patched)" check demo.exe
  expect_tool "install, run time: a second patch is refused" 3 "already asks for Direct3DCreateF at run time" patch demo.exe

  # The Linux build, in a folder of its own, from the player's side of a Wine prefix.
  host=$(stage_game runtime-host demo_runtime_load)
  (cd "$host" && "$host_install_tool" patch demo.exe >"$work/runtime-host-patch.txt" 2>&1)
  expect "install, run time: the Linux build patches" "status $?: $(head -c 300 "$work/runtime-host-patch.txt" | tr '\n' ' ')" \
    grep -q "is now Direct3DCreateF" "$work/runtime-host-patch.txt"
  expect "install, run time: the Linux build patches to the same bytes and the same d3d8.dll" \
    "the programs or their d3d8.dll differ" same_install "$folder" "$host"

  for run in runtime-patched:"$folder" runtime-host-patched:"$host"; do
    runtime_run "${run#*:}" "${run%%:*}"
    check_setup_lines "${run#*:}" "${run%%:*}" 640 480
    draws=$(water_pass_lines "${run#*:}" "${run%%:*}")
    expect "${run%%:*}: one water draw per frame" "$draws water draws in 3 frames" test "$draws" -eq 3
    check_effect_picture "${run%%:*}" "${run#*:}/${run%%:*}.png" "$folder/runtime-unpatched.png"
  done

  expect_tool "install, run time: restore" 0 "removed d3d8.dll, the copy of the library that patch put there" restore demo.exe
  (cd "$host" && "$host_install_tool" restore demo.exe >"$work/runtime-host-restore.txt" 2>&1)
  expect "install, run time: the Linux build restores" "status $?: $(head -c 300 "$work/runtime-host-restore.txt" | tr '\n' ' ')" \
    grep -q "^restored demo.exe" "$work/runtime-host-restore.txt"
  for run in "$folder" "$host"; do
    expect "install, run time: restored byte for byte, the copy, its record and the backup gone ($(basename "$run"))" \
      "$(ls "$run" | grep -E 'demo|d3d8' | tr '\n' ' ')" \
      eval 'cmp -s "$original" "$run/demo.exe" && [[ ! -e $run/d3d8.dll && ! -e $run/d3d8.dll.d3d8water-copied && ! -e $run/demo.exe.d3d8water-original ]]'
  done
  runtime_run "$folder" runtime-restored
  expect "runtime-restored: no library output" "$(head -c 200 "$folder/runtime-restored.out")" test ! -s "$folder/runtime-restored.out"
  check_same_picture runtime-restored "$folder/runtime-restored.png" "$folder/runtime-unpatched.png"

  # What the Windows build refuses here, leaving every file as it was.
  cp "$stand_ins/stand_in_d3d8.dll" "$folder/d3d8.dll"
  expect_tool "install, run time: a wrapper d3d8.dll in the folder is refused" 1 \
    "its folder holds a d3d8.dll that is not the library (a wrapper?), which patch never replaces" patch demo.exe
  expect "install, run time: the wrapper and the game are untouched, no backup made" "changed" \
    eval 'cmp -s "$stand_ins/stand_in_d3d8.dll" "$folder/d3d8.dll" && cmp -s "$original" "$folder/demo.exe" &&
          [[ ! -e $folder/demo.exe.d3d8water-original && ! -e $folder/d3d8.dll.d3d8water-copied ]]'
  rm "$folder/d3d8.dll"
  mv "$folder/d3d8water.dll" "$work/runtime-library.dll"
  expect_tool "install, run time: without d3d8water.dll beside the game, refused" 1 \
    "there is no d3d8water.dll beside it to copy" patch demo.exe
  mv "$work/runtime-library.dll" "$folder/d3d8water.dll"
  expect "install, run time: nothing made without the library" "$(ls "$folder" | grep -E 'd3d8\.dll|demo\.exe\.' | tr '\n' ' ')" \
    eval '[[ ! -e $folder/d3d8.dll && ! -e $folder/demo.exe.d3d8water-original ]] && cmp -s "$original" "$folder/demo.exe"'
}

# game_files FOLDER: the digest of each of the game's files in FOLDER
# (demo.exe and whatever the tool keeps beside it).
game_files() { (cd "$1" && md5sum demo.exe* d3d8.dll* 2>/dev/null); }

# screen_text FILE: what a terminal showed, as script recorded it, without
# terminal codes, line ends or spaces (Wine's console moves the cursor over
# blanks and wraps long lines).
screen_text() { sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$1" | tr -d '\r\n '; }

# prompts_on FILE: how many times the tool has asked or waited so far.
prompts_on() {
  local text
  text=$(screen_text "$1")
  local asked=${text//"[y/n]"/} waited=${text//PressEnter/}
  echo $(((${#text} - ${#asked}) / 5 + (${#text} - ${#waited}) / 10))
}

# drop_in_terminal NAME LIMIT REPLY...: demo.exe alone, given to the Windows
# build of the tool in $folder as a player at a console gives it: in a
# terminal (script's pseudo-terminal, to which Wine gives a console of the
# program's own, as Explorer does), typing each REPLY and Enter once one more
# question or "Press Enter" is on the screen. The screen, as screen_text
# gives it, in $tool_output; the exit status in $tool_status (124 when the
# LIMIT in seconds ended it).
drop_in_terminal() {
  local name=$1 limit=$2 fifo fd pid reply sent=0
  shift 2
  fifo=$folder/$name.fifo
  rm -f "$fifo" "$folder/$name.typescript"
  mkfifo "$fifo"
  exec {fd}<>"$fifo"
  (cd "$folder" && timeout -k 15 "$limit" script -qfec "$(printf '%q ' "$loader" "$install_tool" demo.exe)" \
    "$name.typescript" <"$fifo" >/dev/null 2>&1
   echo $? >"$name.status") &
  pid=$!
  for reply in "$@"; do
    until (($(prompts_on "$folder/$name.typescript" 2>/dev/null) > sent)); do
      kill -0 "$pid" 2>/dev/null || break 2
      sleep 0.2
    done
    printf '%s\r' "$reply" >&"$fd"
    sent=$((sent + 1))
  done
  wait "$pid"
  exec {fd}>&-
  rm -f "$fifo"
  tool_status=$(<"$folder/$name.status")
  tool_output=$(screen_text "$folder/$name.typescript")
}

# said TEXT...: $tool_output holds each TEXT.
said() {
  local text
  for text; do [[ $tool_output == *"$text"* ]] || return 1; done
}

# expect_unasked NAME RUN STATUS TEXT...: the drop run as RUN in $folder
# ended by itself with STATUS, said each TEXT, neither asked nor waited for
# Enter, and left the game's files as $before holds them.
expect_unasked() {
  local name=$1 run=$2 status=$3 texts
  shift 3
  texts=("$@")
  tool_status=$(<"$folder/$run.status")
  tool_output=$(cat "$folder/$run.out" "$folder/$run.err")
  expect "$name" "status $tool_status: $(head -c 400 <<<"$tool_output" | tr '\n' ' ')" \
    eval '[[ $tool_status == "$status" && $tool_output != *"[y/n]"* && $tool_output != *"Press Enter"* ]] && said "${texts[@]}"'
  expect "$name: nothing changed" "$(diff <(echo "$before") <(game_files "$folder") | tr '\n' ' ')" \
    eval '[[ $(game_files "$folder") == "$before" ]]'
}

# The Windows build given a program alone, as Explorer passes a game dropped
# on the tool. Where nobody can answer (standard input closed, or a pipe that
# stays open and holds a yes) it prints check's lines and the command to run,
# ends by itself within its limit, and changes nothing; at a console it asks,
# takes an unclear answer as none, patches on yes, keeps the game on no,
# restores on yes, and waits for Enter each time.
check_install_tool_drop() {
  local folder original before limit fifo fd start
  folder=$(stage_game drop demo_import)
  original=$work/drop-original.exe
  cp "$folder/demo.exe" "$original"
  # A limit from a plain check's time: a Wine start is seconds, or a minute under emulation.
  start=$SECONDS
  expect_tool "install, drop: check, for the time a run takes" 0 "imports Direct3DCreate8 from d3d8.dll" check demo.exe
  limit=$((60 + 3 * (SECONDS - start)))

  before=$(game_files "$folder")
  start=$SECONDS
  run_program "$folder" drop-closed "$limit" "$install_tool" demo.exe <&-
  note "install, drop with standard input closed: $((SECONDS - start)) s (a check: $(((limit - 60) / 3)) s)"
  expect_unasked "install, drop with standard input closed: check's lines and the patch command" drop-closed 0 \
    "imports Direct3DCreate8 from d3d8.dll; patch points it at d3d8water.dll" \
    "To patch it, run: d3d8water-install patch \"demo.exe\""

  # A pipe that holds a yes and never ends: a tool that read it would patch, or wait for ever.
  fifo=$folder/drop.fifo
  mkfifo "$fifo"
  exec {fd}<>"$fifo"
  printf 'y\r\ny\r\n' >&"$fd"
  run_program "$folder" drop-pipe "$limit" "$install_tool" demo.exe <"$fifo"
  local line unread=
  while read -r -t 1 -u "$fd" line; do unread+="$line|"; done
  exec {fd}>&-
  rm -f "$fifo"
  expect_unasked "install, drop with a yes in a pipe on standard input: not asked" drop-pipe 0 "To patch it, run:"
  expect "install, drop with a yes in a pipe on standard input: nothing read from it" "left in the pipe: $unread" \
    test "$unread" = $'y\r|y\r|'

  drop_in_terminal drop-tty-patch "$limit" maybe y ""
  expect "install, drop at a console: asked again after an unclear answer, patched on yes, then Enter" \
    "status $tool_status: $(tail -c 400 <<<"$tool_output")" \
    eval '[[ $tool_status == 0 && $tool_output == *"/n]maybePleaseanswery(yes)orn(no).Patchitnow"*"/n]y"* &&
             $tool_output == *"isnowDirect3DCreateFfromd3d8water.dll"*PressEntertoclosethiswindow.* ]]'
  expect "install, drop at a console: the original kept, the game patched" "$(ls "$folder" | grep demo | tr '\n' ' ')" \
    eval 'cmp -s "$original" "$folder/demo.exe.d3d8water-original" && ! cmp -s "$original" "$folder/demo.exe"'

  before=$(game_files "$folder")
  drop_in_terminal drop-tty-no "$limit" n ""
  expect "install, drop at a console: no keeps the patched game, with check's status" \
    "status $tool_status: $(tail -c 400 <<<"$tool_output")" \
    eval '[[ $tool_status == 3 && $tool_output == *"Restoreitnow"*"/n]nNothingchanged.Torestoreit,run"*PressEnter* &&
             $(game_files "$folder") == "$before" ]]'

  run_program "$folder" drop-closed-patched "$limit" "$install_tool" demo.exe <&-
  expect_unasked "install, drop of the patched game with standard input closed: the restore command" \
    drop-closed-patched 3 "imports Direct3DCreateF from d3d8water.dll (patched)" \
    "To restore it, run: d3d8water-install restore \"demo.exe\""

  drop_in_terminal drop-tty-restore "$limit" yes ""
  expect "install, drop at a console: restored on yes, byte for byte" \
    "status $tool_status: $(tail -c 400 <<<"$tool_output")" \
    eval '[[ $tool_status == 0 && $tool_output == *"restoreddemo.exe"*PressEnter* ]] && cmp -s "$original" "$folder/demo.exe" &&
          [[ ! -e $folder/demo.exe.d3d8water-original ]]'
}
