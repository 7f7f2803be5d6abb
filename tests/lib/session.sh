# The Wine session of one run: a temporary folder with its own WINEPREFIX, its
# own Xvfb display and a persistent wineserver, all stopped by stop_session.
work=
xvfb_pid=
loader=

# wine32_problem: prints why 32-bit Windows programs cannot run here, or nothing.
wine32_problem() {
  if [[ ! -x /usr/lib/wine/wine ]]; then
    echo "wine32 is not installed (scripts/setup-deps installs it as root)"
  elif ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
    echo "this machine cannot execute 32-bit programs (no qemu-i386 binfmt entry)"
  fi
}

# wine32_emulated: true where 32-bit programs run, but only under qemu-user
# emulation (a qemu-i386 binfmt entry is enabled): minutes where a native run takes seconds.
wine32_emulated() {
  [[ -e /proc/sys/fs/binfmt_misc/qemu-i386 ]] && grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386
}

# wine_loader ARCH: the loader that runs ARCH-bit programs directly (the plain
# "wine" launcher would first start the 32-bit loader, emulated on some machines).
wine_loader() {
  if [[ $1 == 32 ]]; then
    echo /usr/lib/wine/wine
  elif [[ -x /usr/lib/wine/wine64 ]]; then
    echo /usr/lib/wine/wine64
  else
    command -v wine64 || echo wine
  fi
}

# prepare_template: a finished 64-bit prefix to copy, made once per Wine version
# and per 32-bit support (creating one takes minutes where 32-bit Wine is
# emulated; copying it takes seconds). Prints its path.
prepare_template() {
  local loader version kind template
  loader=$(wine_loader 64)
  version=$("$loader" --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' _)
  kind=$([[ -z $(wine32_problem) ]] && echo wow64 || echo win64)
  template=/tmp/d3d8water-wine-template-$version-$kind
  (
    flock 9
    if [[ ! -e $template/.complete ]]; then
      rm -rf "$template"
      WINEPREFIX=$template "$loader" wineboot -i >/dev/null 2>&1 &&
        WINEPREFIX=$template wineserver -w &&
        touch "$template/.complete"
    fi
  ) 9>"$template.lock"
  [[ -e $template/.complete ]] && echo "$template"
}

# start_session ARCH: 64 or 32.
start_session() {
  work=$(mktemp -d /tmp/d3d8water-wine.XXXXXX)
  loader=$(wine_loader "$1")
  local template
  template=$(prepare_template) || return 1
  cp -a "$template" "$work/prefix" || return 1
  # Wine's own diagnostics stay quiet but for its "winediag" channel, which says
  # what the machine lacks (an X display, a graphics driver) when a run ends for
  # it. A sound run prints none of it.
  export WINEPREFIX=$work/prefix WINEDEBUG=-all,err+winediag
  # Mesa's rasteriser threads are the part of an emulated 32-bit run that
  # qemu-user handles worst; one thread draws these small frames as well.
  [[ $1 == 32 ]] && export LP_NUM_THREADS=0
  start_xvfb || return 1
  wineserver -p 2>/dev/null  # keep it running between the demo's starts
  return 0
}

# start_xvfb: an Xvfb of the session's own, on a display it picks itself
# (-displayfd: it takes the first free display and writes its number once it
# accepts clients, so sessions starting side by side never choose the same).
start_xvfb() {
  : >"$work/display"  # there before the first read, which may come before Xvfb's start
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local display
  for _ in $(seq 100); do
    if read -r display <"$work/display" && [[ $display =~ ^[0-9]+$ ]]; then
      export DISPLAY=:$display
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=
  return 1
}

stop_session() {
  if [[ -n $work ]]; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
  fi
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [[ -n $work ]] && rm -rf "$work"
  work=
  xvfb_pid=
}

# stage NAME: a fresh folder holding the DLL, the demo and the 34 assets, as a
# game's folder would; prints its path.
stage() {
  local folder=$work/$1
  mkdir -p "$folder"
  cp "$dll" "$demo_exe" "$folder/"
  cp "$assets"/*.vso "$assets"/*.pso "$assets"/water_normal_*.dds "$folder/"
  echo "$folder"
}

# run_program FOLDER NAME LIMIT EXE ARGS...: runs EXE (a path from FOLDER) in
# FOLDER for at most LIMIT seconds; its standard output, standard error and
# exit status (124 when the limit ended it, 137 when it then ignored the end for 15 s)
# land in NAME.out, .err and .status, in FOLDER or in $run_files if set (for a
# FOLDER that takes no file). Variables set before the call reach EXE; with
# standard_output=closed, EXE has no standard output (NAME.out stays empty).
run_program() {
  local folder=$1 name=$2 limit=$3 exe=$4 files
  shift 4
  files=$(cd "${run_files:-$folder}" && pwd) || return
  : >"$files/$name.out"
  (
    cd "$folder" || exit
    # A game started without a console or a pipe has nothing on descriptor 1.
    if [[ ${standard_output:-} == closed ]]; then exec >&-; else exec >"$files/$name.out"; fi
    timeout -k 15 "$limit" "$loader" "$exe" "$@" 2>"$files/$name.err"
    echo $? >"$files/$name.status"
  )
  # Text-mode streams end Windows lines with CR LF.
  sed -i 's/\r$//' "$files/$name.out" "$files/$name.err"
}

# run_demo FOLDER NAME ARGS...: the demo in FOLDER, for at most $demo_timeout
# seconds (900 unless set), as run_program.
run_demo() {
  local folder=$1 name=$2
  shift 2
  run_program "$folder" "$name" "${demo_timeout:-900}" ./demo.exe "$@"
}

# died_after_box FOLDER NAME: the run showed a fatal box and then died by a
# signal. Under Wine on Mesa's software renderer about one run in a few hundred
# dies so as the process ends, with or without the library: glibc's exit runs
# libGLX's destructor while a Wine thread that drew is still ending, and a
# double free aborts it (docs/security.md, "How the game ends after the fatal
# box"). The same case then runs clean.
died_after_box() {
  local status
  status=$(cat "$1/$2.status")
  ((status > 128)) && grep -qE "^MessageBox: Can't (load|create): " "$1/$2.err"
}

# once_more_after_box FOLDER NAME COMMAND...: if that run died as above, says
# so and runs COMMAND, which runs the case again.
# (No locals here: COMMAND may set the caller's variables, $folder among them.)
once_more_after_box() {
  died_after_box "$1" "$2" || return 0
  note "$2: died by signal $(($(cat "$1/$2.status") - 128)) after the box, as the process ended; run once more"
  shift 2
  "$@"
}

# run_fatal_demo FOLDER NAME ARGS...: run_demo for a run meant to end in a fatal
# box; one that dies at its very end as above is run once more, and said.
run_fatal_demo() {
  run_demo "$@"
  once_more_after_box "$1" "$2" run_demo "$@"
}

# crashed FOLDER NAME: true if Wine reported a fault in that run.
crashed() {
  grep -qiE 'unhandled exception|page fault|wine: .*(crash|exception)' "$1/$2.err"
}

# run_trace FOLDER NAME: what is left of a run that failed, for its FAIL line:
# the start of its standard error, its last line of output, and whether the
# session's X server still runs (a lost X connection also ends a run with status 1).
run_trace() {
  local err last
  err=$(head -c 300 "$1/$2.err" | tr '\n' ' ')
  last=$(tail -n 1 "$1/$2.out" | head -c 200)
  echo "standard error: ${err:-empty}; last line out: ${last:-none}; X server: $(
    [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone)"
}
