#!/usr/bin/env bash
# Checks of what the test scripts share: the option parser (options.sh), the
# rule for the folder a tier empties (out_folder.sh), the latter also through
# the two tiers that take --out, and the Wine checks' rule for a run that dies
# after a fatal box (session.sh). No Wine, seconds.
#
# usage: tests/lib/library_checks.sh
#
# Prints "PASS: <name>" or "FAIL: <name> (<why>)" per check; exits non-zero if any failed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/report.sh"
source "$here/out_folder.sh"

work=$(mktemp -d /tmp/d3d8water-library-checks.XXXXXX)
trap 'rm -rf "$work"' EXIT

# ---- the option parser, through a script that takes one of each kind
cat >"$work/fixture.sh" <<EOF
#!/usr/bin/env bash
# A script with options.
#
# usage: fixture.sh [--arch A] [--core] [--dll PATH]... WORD...
#   --arch  the architecture
#
# Not part of the usage.
source "$here/options.sh"
arch=64 core=false dlls=() words=()
parse_options "\$@" <<'OPTIONS'
--arch  arch   value
--core  core   flag
--dll   dlls   list
-       words  words
OPTIONS
printf '%s|' "arch=\$arch" "core=\$core" "dlls=\${dlls[*]}" "words=\${words[*]}"
EOF
# The same without words: a word is an error there.
sed '/^-  *words  *words$/d' "$work/fixture.sh" >"$work/no_words.sh"
# The same printing the architectures its --arch names.
sed 's/^printf .*/arches=$(arch_list "$arch") || exit 2; echo "$arches"/' "$work/fixture.sh" >"$work/arches.sh"
chmod +x "$work/fixture.sh" "$work/no_words.sh" "$work/arches.sh"

usage_text=$'usage: fixture.sh [--arch A] [--core] [--dll PATH]... WORD...\n  --arch  the architecture'

# parsed NAME EXPECTED-STATUS EXPECTED-OUTPUT EXPECTED-ERRORS SCRIPT ARGS...
parsed() {
  local name=$1 status=$2 output=$3 errors=$4 script=$5 got_output got_errors got_status
  shift 5
  got_output=$(timeout 10 "$work/$script" "$@" 2>"$work/errors")
  got_status=$?
  got_errors=$(<"$work/errors")
  expect "options: $name" "status $got_status, output '$got_output', errors '$got_errors'" \
    test "$got_status" == "$status" -a "$got_output" == "$output" -a "$got_errors" == "$errors"
}

parsed "every kind, in any order" 0 "arch=32|core=true|dlls=a b|words=x y z|" "" \
  fixture.sh x --dll a --arch 32 y --core --dll b z
parsed "defaults kept" 0 "arch=64|core=false|dlls=|words=|" "" fixture.sh
parsed "a value with spaces, a value that looks like an option" 0 "arch=a b|core=false|dlls=--core|words=|" "" \
  fixture.sh --arch "a b" --dll --core
parsed "after --, options are words" 0 "arch=64|core=false|dlls=|words=--core -x|" "" fixture.sh -- --core -x
parsed "--help prints the usage block" 0 "$usage_text" "" fixture.sh --core --help
parsed "a value missing" 2 "" "fixture.sh: --arch needs a value"$'\n'"$usage_text" fixture.sh --core --arch
parsed "an unknown option" 2 "" "fixture.sh: unknown option --cores"$'\n'"$usage_text" fixture.sh --cores
parsed "a word where the script takes none" 2 "" "no_words.sh: unexpected argument 'x'"$'\n'"$usage_text" \
  no_words.sh --core x
parsed "--arch both: 64 first" 0 "64 32" "" arches.sh --arch both
parsed "--arch 32 alone" 0 "32" "" arches.sh --arch 32
parsed "--arch of another kind" 2 "" "arches.sh: --arch is 32, 64 or both"$'\n'"$usage_text" arches.sh --arch 48

# ---- the folder a tier empties
# folder_case NAME PREPARE EXPECTED-STATUS EXPECTED-LISTING: a folder made
# by PREPARE (given its path) handed to take_out_folder, with tier "tier"
# and $work/default as the default; then its files must be EXPECTED-LISTING.
folder_case() {
  local name=$1 prepare=$2 status=$3 listing=$4 folder=$work/case got_status got_listing
  rm -rf "$folder" "$work/default"
  $prepare "$folder"
  take_out_folder "${given:-$folder}" tier "$work/default" 2>"$work/errors"
  got_status=$?
  got_listing=$( (cd "$folder" 2>/dev/null && ls -A) | paste -sd' ' -)
  [[ -f $folder ]] && got_listing="a file: $(<"$folder")"
  expect "out folder: $name" "status $got_status, holds '$got_listing', said '$(<"$work/errors")'" \
    test "$got_status" == "$status" -a "$got_listing" == "$listing"
}
none() { :; }
empty() { mkdir -p "$1"; }
foreign() { mkdir -p "$1/inner" && echo mine >"$1/notes.txt"; }
earlier_run() { mkdir -p "$1/old" && touch "$1/.d3d8water-tier" "$1/run.log"; }
other_tiers() { foreign "$1" && touch "$1/.d3d8water-engine"; }
a_file() { echo mine >"$1"; }
default_with_files() { foreign "$1" && ln -s "$1" "$work/default"; }

folder_case "a new folder is made and marked" none 0 ".d3d8water-tier"
folder_case "an empty folder is taken" empty 0 ".d3d8water-tier"
folder_case "a folder of someone else's files is refused and left as it was" foreign 2 "inner notes.txt"
folder_case "another tier's folder is refused" other_tiers 2 ".d3d8water-engine inner notes.txt"
folder_case "a folder the tier wrote before is emptied" earlier_run 0 ".d3d8water-tier"
folder_case "a file is refused and left as it was" a_file 2 "a file: mine"
folder_case "the tier's default folder is emptied, whatever it holds" default_with_files 0 ".d3d8water-tier"
given=$work/case/ folder_case "the tier's folder given with a trailing slash" earlier_run 0 ".d3d8water-tier"

# ---- a run that dies after the fatal box runs once more, and only that run
# after_box_case NAME STATUS BOX EXPECTED-RUNS: a first run that ended with
# STATUS showing BOX (or none), then once_more_after_box; the command it runs
# counts the runs.
after_box_case() {
  local name=$1 status=$2 box=$3 expected=$4 runs=1 folder=$work/box
  rm -rf "$folder"
  mkdir -p "$folder"
  echo "$status" >"$folder/run.status"
  [[ -n $box ]] && echo "MessageBox: $box" >"$folder/run.err" || : >"$folder/run.err"
  again() { runs=$((runs + 1)); }
  once_more_after_box "$folder" run again >"$work/box-notes"
  expect "after the box: $name" "$runs runs, notes: $(cat "$work/box-notes")" test "$runs" == "$expected"
}
(
  # session.sh keeps its session's folder in $work too: this subshell's own.
  checks_work=$work
  source "$here/session.sh"
  work=$checks_work
  after_box_case "died by SIGSEGV after the texture box: once more" 139 "Can't load: Can't load texture" 2
  after_box_case "killed after the create box: once more" 137 "Can't create: Error creating texture" 2
  after_box_case "ended with status 0 after the box: no more" 0 "Can't load: Can't load shader" 1
  after_box_case "died without a box: no more" 139 "" 1
  after_box_case "died after another box: no more" 139 "demo: Ending with the device alive" 1
  after_box_case "a failure status after the box: no more" 1 "Can't load: Can't load texture" 1

  # run_trace: what a failed run left, and whether the X server still runs.
  # trace_case NAME ERR OUT X-SERVER EXPECTED: ERR and OUT are the run's files
  # (printf formats); X-SERVER is "running", "ended" (a process that has ended)
  # or "none" (the session started none).
  trace_case() {
    local folder=$work/trace trace
    mkdir -p "$folder"
    printf "$2" >"$folder/run.err"
    printf "$3" >"$folder/run.out"
    xvfb_pid=
    if [[ $4 != none ]]; then
      sleep 30 &
      xvfb_pid=$!
      [[ $4 == ended ]] && kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null
    fi
    trace=$(run_trace "$folder" run)
    [[ $4 == running ]] && kill "$xvfb_pid"
    xvfb_pid=
    expect "run trace: $1" "$trace" test "$trace" == "$5"
  }
  trace_case "a silent run" "" "" none "standard error: empty; last line out: none; X server: gone"
  trace_case "the error's lines on one line, the last output line" "demo: no device\nmore\n" \
    "setup: 640x480\nwaterColor: x8\n" running \
    "standard error: demo: no device more ; last line out: waterColor: x8; X server: running"
  trace_case "an X server that ended" "" "one\n" ended "standard error: empty; last line out: one; X server: gone"
  ((failures == 0))
) || failures=$((failures + 1))

# Through the tiers: a foreign --out stops them before anything runs. (A
# tier that went on anyway is cut short by the time limit and fails here.)
for tier in conformance engine; do
  foreign "$work/$tier-out"
  timeout 60 "$root/tests/$tier/run.sh" --arch 64 --cache "$work/$tier-cache" --out "$work/$tier-out" \
    >"$work/$tier.out" 2>&1
  status=$?
  expect "out folder: tests/$tier/run.sh refuses a folder of someone else's files" \
    "status $status: $(head -c 300 "$work/$tier.out")" \
    eval '[[ $status == 2 && $(cd "$work/$tier-out" && ls -A | paste -sd" " -) == "inner notes.txt" ]] &&
          grep -q "did not write" "$work/$tier.out"'
done

((failures == 0))
