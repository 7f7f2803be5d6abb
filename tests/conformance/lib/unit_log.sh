# Reading one unit's output: how it ended, its counts and where it failed.
# A unit's log is what the test program printed (standard output and error)
# followed by the runner's own last line: "runner: exit STATUS after SECONDS s".

# unit_outcome LOG UNIT: prints one line of fields separated by tabs:
#   ending  checks  failures  todo  flaky  skipped  seconds  detail
# ending is "complete" (the summary line), "crashed" (the crash report of
# stand-ins/test_list.c, or Wine's own fault report), "hung" (the time limit
# ended it), "no-dll" (the redirect could not reach the DLL) or "stopped"
# (it ended without a summary). Counts unknown are "-".
unit_outcome() {
  local log=$1 unit=$2
  awk -v unit="$unit" '
    BEGIN { FS = "\n" }
    { sub(/\r$/, "") }   # Windows programs end their lines with CR LF
    function counts(text) {
      if (match(text, /[0-9]+ tests executed \([0-9]+ marked as todo, [0-9]+ as flaky, [0-9]+ failures?\), [0-9]+ skipped/)) {
        split(substr(text, RSTART, RLENGTH), n, /[^0-9]+/)
        checks = n[1]; todo = n[2]; flaky = n[3]; failures = n[4]; skipped = n[5]
      }
    }
    index($0, ":" unit ":") && / tests executed \(/ && !/ CRASHED: / { ending = "complete"; counts($0) }
    index($0, ":" unit ": CRASHED: ") {
      ending = "crashed"; counts($0)
      match($0, /exception [0-9a-f]+ at [^ ]+/); detail = substr($0, RSTART, RLENGTH)
    }
    / last check before the crash$/ { last = $1; sub(/: last check before the crash$/, "", last) }
    /^redirect: FATAL: / && ending == "" { ending = "no-dll"; detail = substr($0, 11) }
    /^wine: Unhandled (page fault|exception)/ && ending == "" { ending = "crashed"; detail = $0 }
    /^runner: exit [0-9]+ after [0-9.]+ s$/ { split($0, word, " "); status = word[3]; seconds = word[5] }
    END {
      if (ending == "") {
        if (status == 124 || status == 137) { ending = "hung"; detail = "ended by the time limit" }
        else { ending = "stopped"; detail = "exit status " status ", no summary line" }
      }
      if (last != "") detail = detail ", last check " last
      if (checks == "") { checks = "-"; failures = "-"; todo = "-"; flaky = "-"; skipped = "-" }
      printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", ending, checks, failures, todo, flaky, skipped,
        (seconds == "" ? "-" : seconds), detail
    }' "$log"
}

# failure_locations LOG: the places of failed checks, "file.c:LINE COUNT" per
# line, sorted. A todo check that passed counts as failed, as the framework
# counts it.
failure_locations() {
  sed -nE 's/^([A-Za-z0-9_]+\.c:[0-9]+):[^ ]* (Test failed|Test succeeded inside todo block): .*/\1/p' "$1" |
    sort | uniq -c | awk '{ print $2, $1 }' | sort -t: -k1,1 -k2,2n
}
