# A game without standard output (a windowed program started from Explorer):
# the library's lines go to d3d8water.log beside the game, the same lines as
# on standard output, ending in CR LF as Windows text does, the fatal box's
# line in the file before the box; a game in a folder that takes no file runs
# all the same.

# same_lines_but_addresses A B: the two texts are the same, the surface
# address lines aside (two runs may place the surfaces elsewhere).
same_lines_but_addresses() {
  local pattern
  pattern=$(address_pattern | sed 's/[$^]//g')
  diff <(sed -E "s/$pattern/ADDRESSES/" "$1") <(sed -E "s/$pattern/ADDRESSES/" "$2") >/dev/null
}

check_log_file() {
  local open closed
  open=$(stage log-open)
  closed=$(stage log-closed)
  run_demo "$open" log-open --frames 3
  standard_output=closed run_demo "$closed" log-closed --frames 3
  check_clean_exit "$closed" log-closed
  expect "log-open: with standard output, no log file" "$(ls "$open" | grep d3d8water.log)" \
    test ! -e "$open/d3d8water.log"
  local lines
  lines=$(grep -c . "$open/log-open.out")
  # run_program took the CRs off standard output's lines; the file keeps them.
  sed 's/$/\r/' "$open/log-open.out" >"$work/log-open-crlf"
  expect "log-closed: d3d8water.log holds the $lines lines of a run with standard output, each ending in CR LF" \
    "$(diff "$work/log-open-crlf" "$closed/d3d8water.log" | grep '^[<>]' | head -n4 | cat -A | tr '\n' ' ')" \
    same_lines_but_addresses "$work/log-open-crlf" "$closed/d3d8water.log"

  # The next run keeps this one's file as d3d8water.log.1.
  cp "$closed/d3d8water.log" "$work/log-first"
  standard_output=closed run_demo "$closed" log-again --frames 1
  expect "log-again: the last run's file kept as d3d8water.log.1" "$(ls "$closed" | grep d3d8water)" \
    cmp -s "$work/log-first" "$closed/d3d8water.log.1"
}

check_log_file_fatal() {
  local folder
  folder=$(stage log-fatal)
  rm "$folder/testPS_x2.pso"
  standard_output=closed run_fatal_demo "$folder" log-fatal --frames 1
  check_fatal_box "$folder" log-fatal "Can't load" "Can't load shader"
  expect "log-fatal: the file ends with the missing file's line" "last line: $(tail -n1 "$folder/d3d8water.log" | cat -A)" \
    test "$(tail -n1 "$folder/d3d8water.log")" == $'attempting to load testPS_x2.pso\r'
}

# A folder nobody may write to, root included: a read-only bind mount over it.
# Run from there the game has no log and draws all the same; run from another
# folder that holds the assets (its working directory), the log goes there.
check_log_file_read_only_folder() {
  local folder
  folder=$(stage log-read-only)
  if ! mount --bind "$folder" "$folder" 2>/dev/null; then
    skip "log-read-only: a game in a read-only folder" "cannot bind-mount here"
    return
  fi
  if ! mount -o remount,ro,bind "$folder" 2>/dev/null; then
    umount "$folder"
    skip "log-read-only: a game in a read-only folder" "cannot make a bind mount read-only here"
    return
  fi
  # The runs' own files go beside the folder. The second runs the same game
  # from a folder of its own that holds the assets.
  local out=$work/log-read-only-run working
  mkdir -p "$out"
  working=$(stage log-working)
  standard_output=closed run_files=$out run_demo "$folder" log-read-only \
    --frames 3 --out "$out/log-read-only.png"
  standard_output=closed run_files=$out run_program "$working" log-working 300 "$folder/demo.exe" \
    --frames 3 --out "$out/log-working.png"
  umount "$folder"
  check_clean_exit "$out" log-read-only
  expect "log-read-only: no log, and the frame drawn" "$(ls "$folder" | grep d3d8water.log)" \
    eval 'test ! -e "$folder/d3d8water.log" && test -s "$out/log-read-only.png"'
  check_clean_exit "$out" log-working
  expect "log-working: the log in the working directory, and the frame drawn" \
    "$(ls "$working" | grep d3d8water; tail -n2 "$working/d3d8water.log" 2>/dev/null | tr '\r\n' '  ')" \
    eval 'grep -q "^attempting to load testVS.vso" "$working/d3d8water.log" && grep -q "^waterColor: " "$working/d3d8water.log" &&
          test ! -e "$folder/d3d8water.log" && test -s "$out/log-working.png"'
}
