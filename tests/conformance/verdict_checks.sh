#!/usr/bin/env bash
# Checks of the conformance tier's verdict (lib/judgement.sh on
# lib/documented.sh) on made-up unit logs and a made-up list of known
# differences: a location beyond the baseline is listed, unexplained or, on a
# Wine the list was not measured on, shown but not judged; a crash fails on
# any Wine; a flaky place counts as the baseline's. No Wine, seconds.
#
# usage: tests/conformance/verdict_checks.sh
#
# Prints "PASS: <name>" or "FAIL: <name> (<why>)" per check; exits non-zero if any failed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/lib/report.sh"
source "$here/lib/unit_log.sh"
source "$here/lib/documented.sh"
source "$here/lib/baseline_store.sh"
source "$here/lib/judgement.sh"

work=$(mktemp -d /tmp/d3d8water-verdict-checks.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The settings judgement.sh reads.
arches=64
declare -A units_of=([64]=stateblock) baseline_dir=([64]=$work/baseline)
doc=$work/conformance.md
out=$work/out

# The stored baseline fails at stateblock.c:20.
mkdir -p "$work/baseline/stateblock"
printf '%s\n' "stateblock.c:20: Test failed: the runtime's own" \
  "0a1:stateblock: 9283 tests executed (0 marked as todo, 0 as flaky, 1 failure), 0 skipped." \
  "runner: exit 1 after 1 s" >"$work/baseline/stateblock/stored.log"

cat >"$doc" <<'EOF'
# Known differences

## Failure locations beyond the baseline (Wine 8.0~repack-4, 8.0~repack-5)

| location | arch | what fails | design element |
|---|---|---|---|
| stateblock.c:10 | 32, 64 | a count | the effect's own references |
| `stateblock.c:40` | 64 | a state | the water pass |
| stateblock.c:50 | 64 | no design element, so it does not count | |
| device.c:30 | 64 | another unit's | the effect's own references |

## Baseline locations that fail now and then (Wine 8.0~repack-4)

| location | arch | what fails | failed in |
|---|---|---|---|
| stateblock.c:60 | 64 | the window's pixel format | plain 1 |

## Failure locations beyond the baseline (Wine 7.0)

| location | arch | what fails | design element |
|---|---|---|---|
| stateblock.c:30 | 64 | measured on another Wine | the effect's own references |
EOF

# via_log LOCATION... [--crash]: the run through the DLL, failing at those places.
via_log() {
  mkdir -p "$out"
  local location
  : >"$out/64-via-stateblock.log"
  for location in "$@"; do
    if [[ $location == --crash ]]; then
      echo "0a1:stateblock: CRASHED: exception c0000005 at 0x1234 after 12 tests executed (0 marked as todo, 0 as flaky, 1 failure), 0 skipped." \
        >>"$out/64-via-stateblock.log"
      echo "runner: exit 5 after 1 s" >>"$out/64-via-stateblock.log"
      return
    fi
    echo "$location: Test failed: through the DLL" >>"$out/64-via-stateblock.log"
  done
  printf '%s\n' "0a1:stateblock: 9283 tests executed (0 marked as todo, 0 as flaky, $# failures), 0 skipped." \
    "runner: exit 1 after 1 s" >>"$out/64-via-stateblock.log"
}

# verdict_case NAME WINE "VIA LOCATIONS" "EXPECTED LINES" [REPORT TEXT]: the
# verdict of the unit run through the DLL on Wine WINE holds every expected
# line (one a line, leading blanks aside), and its report the REPORT TEXT.
verdict_case() {
  local name=$1 expected=$4 report_text=${5:-} line missing=()
  wine_version=$2
  rm -rf "$out"
  # shellcheck disable=SC2086  # the locations
  via_log $3
  judge_all >"$out/verdict.txt"
  while read -r line; do
    grep -qxF -- "$line" "$out/verdict.txt" || missing+=("$line")
  done <<<"$expected"
  report >/dev/null 2>&1
  [[ -z $report_text ]] || grep -qF -- "$report_text" "$out/report.txt" || missing+=("report: $report_text")
  expect "verdict: $name" "missing '$(printf '%s | ' "${missing[@]}")' in: $(tr '\n' '|' <"$out/verdict.txt")" \
    test ${#missing[@]} -eq 0
}

verdict_case "a listed location passes, one the baseline fails is not beyond it" 8.0~repack-4 \
  "stateblock.c:10 stateblock.c:20 stateblock.c:40" \
  "beyond 64 stateblock stateblock.c:10 1 listed
   beyond 64 stateblock stateblock.c:40 1 listed
   result 64 stateblock pass 9283 checks, 3 failures, 2 location(s) beyond the baseline, all listed; ran to its end in 1 s" \
  "PASS: stateblock 64-bit"
verdict_case "an unlisted location fails the unit and asks for another baseline run" 8.0~repack-4 \
  "stateblock.c:10 stateblock.c:30" \
  "beyond 64 stateblock stateblock.c:30 1 unexplained
   unexplained 64 stateblock stateblock.c:30
   confirmable 64 stateblock
   result 64 stateblock fail 1 failure location(s) beyond the baseline not listed in conformance.md: stateblock.c:30
   unfailed 64 stateblock stateblock.c:40" \
  "NOT LISTED in conformance.md"
verdict_case "a row without a design element, or of another unit, lists nothing" 8.0~repack-4 \
  "stateblock.c:50" \
  "unexplained 64 stateblock stateblock.c:50"
verdict_case "a version that shares the list" 8.0~repack-5 "stateblock.c:10" \
  "beyond 64 stateblock stateblock.c:10 1 listed"
verdict_case "a flaky place of this Wine counts as the baseline's" 8.0~repack-4 "stateblock.c:60" \
  "result 64 stateblock pass 9283 checks, 1 failures, 0 location(s) beyond the baseline, all listed; ran to its end in 1 s"
verdict_case "another Wine: locations shown, not judged, and said so" 9.0~repack-1 \
  "stateblock.c:10 stateblock.c:30 stateblock.c:60" \
  "beyond 64 stateblock stateblock.c:10 1 unmeasured
   beyond 64 stateblock stateblock.c:60 1 unmeasured
   unmeasured 64 stateblock 3
   result 64 stateblock pass 9283 checks, 3 failures, 3 location(s) beyond the baseline, not judged (not measured for Wine 9.0~repack-1); ran to its end in 1 s" \
  "SKIP: stateblock 64-bit: its 3 failure location(s) beyond the baseline are not judged"
verdict_case "a list measured on one Wine lists nothing on another" 7.1 "stateblock.c:30" \
  "beyond 64 stateblock stateblock.c:30 1 unmeasured"
verdict_case "a crash through the DLL fails on a Wine nobody measured" 9.0~repack-1 "stateblock.c:10 --crash" \
  "result 64 stateblock fail crashed through the DLL after 12 checks (exception c0000005 at 0x1234)"

((failures == 0))
