# Judging the runs of tests/conformance/run.sh (whose settings it reads:
# arches, units_of, out, doc, baseline_dir, and wine_version: the source
# package version of the Wine whose tests ran) and reporting them.

beyond_heading="Failure locations beyond the baseline"
flaky_heading="Baseline locations that fail now and then"

# store_baseline_logs: the baseline runs of this invocation that ran to their
# end join the stored baseline (each log once).
store_baseline_logs() {
  local log name arch unit
  for log in "$out"/*-baseline-*.log; do
    [[ -e $log && ! -e $log.seen ]] || continue
    touch "$log.seen"
    name=$(basename "$log" .log)
    arch=${name%%-*}
    unit=${name#*-baseline-}; unit=${unit%-*}
    baseline_store "${baseline_dir[$arch]}" "$unit" "$log" || true
  done
}

# field OUTCOME N: the Nth tab-separated field of a unit_outcome line.
field() { cut -f"$2" <<<"$1"; }

# judge_unit ARCH UNIT: prints the verdict lines of one unit and architecture:
#   result ARCH UNIT pass|fail TEXT
#   beyond ARCH UNIT LOCATION COUNT listed|unexplained|unmeasured
#   unexplained ARCH UNIT LOCATION
#   unfailed ARCH UNIT LOCATION     (listed in the doc, passed in this run)
#   confirmable ARCH UNIT           (ran to its end with 1 to 3 unexplained
#                                    locations: few enough to be the baseline's
#                                    own flakiness; more are a fault of the DLL)
#   unmeasured ARCH UNIT COUNT      (the doc lists no locations measured on this
#                                    Wine: COUNT locations beyond the baseline
#                                    are shown, not judged)
judge_unit() {
  local arch=$1 unit=$2 folder=${baseline_dir[$1]}
  local via_log=$out/$arch-via-$unit.log outcome log broken="" runs
  for log in "$out/$arch-baseline-$unit"-*.log; do
    [[ -e $log ]] || continue
    outcome=$(unit_outcome "$log" "$unit")
    [[ $(field "$outcome" 1) == complete ]] ||
      broken="the baseline run (Wine's d3d8 alone) $(field "$outcome" 1): $(field "$outcome" 8) (see $log)"
  done
  runs=$(baseline_logs "$folder" "$unit" | wc -l)
  if [[ -n $broken ]]; then
    echo "result $arch $unit fail $broken"; return
  fi
  if ((runs == 0)); then
    echo "result $arch $unit fail no baseline run to compare with"; return
  fi
  if [[ ! -s $via_log ]]; then
    echo "result $arch $unit fail the run through the DLL did not take place (no Wine session took it)"; return
  fi

  local known=$out/$arch-$unit.baseline-locations listed=$out/$arch-$unit.listed measured=true
  # A missing doc lists nothing: every location counts as unexplained.
  [[ -f $doc ]] && ! documented_for "$doc" "$beyond_heading" "$wine_version" && measured=false
  { baseline_locations "$folder" "$unit" | cut -d' ' -f1
    documented_locations "$doc" "$flaky_heading" "$wine_version" "$arch"; } 2>/dev/null | sort -u >"$known"
  documented_locations "$doc" "$beyond_heading" "$wine_version" "$arch" 2>/dev/null | grep "^$unit\.c:" >"$listed"
  local location count unexplained=() listed_count=0 unmeasured=0
  while read -r location count; do
    grep -qxF "$location" "$known" && continue
    if ! $measured; then
      echo "beyond $arch $unit $location $count unmeasured"; unmeasured=$((unmeasured + 1))
    elif grep -qxF "$location" "$listed"; then
      echo "beyond $arch $unit $location $count listed"; listed_count=$((listed_count + 1))
    else
      echo "beyond $arch $unit $location $count unexplained"; echo "unexplained $arch $unit $location"
      unexplained+=("$location")
    fi
  done < <(failure_locations "$via_log")
  while read -r location; do
    grep -q "^$location " <(failure_locations "$via_log") || echo "unfailed $arch $unit $location"
  done <"$listed"

  outcome=$(unit_outcome "$via_log" "$unit")
  local ending checks failures seconds
  ending=$(field "$outcome" 1) checks=$(field "$outcome" 2) failures=$(field "$outcome" 3) seconds=$(field "$outcome" 7)
  local beyond=$((listed_count + ${#unexplained[@]} + unmeasured))
  case $ending in
    complete) ;;
    crashed) echo "result $arch $unit fail crashed through the DLL after $checks checks ($(field "$outcome" 8))"; return ;;
    hung) echo "result $arch $unit fail hung through the DLL: ended by the time limit after $seconds s"; return ;;
    no-dll) echo "result $arch $unit fail the redirect did not reach the DLL: $(field "$outcome" 8)"; return ;;
    *) echo "result $arch $unit fail stopped early through the DLL ($(field "$outcome" 8))"; return ;;
  esac
  if ! $measured; then
    echo "unmeasured $arch $unit $unmeasured"
    echo "result $arch $unit pass $checks checks, $failures failures, $beyond location(s) beyond the baseline, not judged (not measured for Wine $wine_version); ran to its end in $seconds s"
  elif ((${#unexplained[@]})); then
    ((${#unexplained[@]} <= 3)) && echo "confirmable $arch $unit"
    echo "result $arch $unit fail ${#unexplained[@]} failure location(s) beyond the baseline not listed in $(basename "$doc"): ${unexplained[*]}"
  else
    echo "result $arch $unit pass $checks checks, $failures failures, $beyond location(s) beyond the baseline, all listed; ran to its end in $seconds s"
  fi
}

judge_all() {
  local arch unit
  for arch in $arches; do
    for unit in ${units_of[$arch]}; do judge_unit "$arch" "$unit"; done
  done
}

# figures LOG UNIT: "checks failures seconds ending" of a run, "-" when absent.
figures() {
  if [[ -e $1 ]]; then
    unit_outcome "$1" "$2" | awk -F'\t' '{ print $2, $3, $7, $1 }'
  else
    echo "- - - -"
  fi
}

# report: the PASS/FAIL lines, the table and the locations beyond the baseline,
# on standard output and in OUT/report.txt; OUT/summary.tsv and OUT/table.md
# hold the table for docs/conformance.md.
report() {
  local arch unit verdict text
  {
    while read -r _ arch unit verdict text; do
      [[ $verdict == pass ]] && echo "PASS: $unit $arch-bit: $text" || echo "FAIL: $unit $arch-bit: $text"
    done < <(grep '^result ' "$out/verdict.txt")
    local count
    while read -r _ arch unit count; do
      echo "SKIP: $unit $arch-bit: its $count failure location(s) beyond the baseline are not judged:" \
        "$(basename "$doc") lists none measured on Wine $wine_version (its lines differ from Wine to Wine)"
    done < <(grep '^unmeasured ' "$out/verdict.txt")
    echo
    printf 'unit\tarch\tbaseline runs\tbaseline checks\tbaseline failures\tbaseline s\tvia\tvia checks\tvia failures\tbeyond baseline\tlisted\tvia s\n' \
      >"$out/summary.tsv"
    echo "| unit | arch | baseline: checks, failures (runs) | through the DLL: checks, failures | beyond baseline | time baseline / via |" >"$out/table.md"
    echo "|---|---|---|---|---|---|" >>"$out/table.md"
    for arch in $arches; do
      for unit in ${units_of[$arch]}; do
        local last runs b v beyond listed
        last=$(baseline_logs "${baseline_dir[$arch]}" "$unit" | tail -n 1)
        runs=$(baseline_logs "${baseline_dir[$arch]}" "$unit" | wc -l)
        read -r -a b < <(figures "${last:-/nonexistent}" "$unit")
        read -r -a v < <(figures "$out/$arch-via-$unit.log" "$unit")
        beyond=$(grep -c "^beyond $arch $unit " "$out/verdict.txt")
        listed=$(grep -c "^beyond $arch $unit .* listed$" "$out/verdict.txt")
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$unit" "$arch" "$runs" "${b[0]}" "${b[1]}" "${b[2]}" \
          "${v[3]}" "${v[0]}" "${v[1]}" "$beyond" "$listed" "${v[2]}" >>"$out/summary.tsv"
        echo "| $unit | $arch | ${b[0]}, ${b[1]} ($runs) | ${v[0]}, ${v[1]}$([[ ${v[3]} == complete ]] || echo " (${v[3]})") | $beyond | ${b[2]} s / ${v[2]} s |" \
          >>"$out/table.md"
      done
    done
    column -t -s $'\t' "$out/summary.tsv"
    echo "(baseline figures: its latest stored run; time in seconds of wall time per run)"
    local kind list
    for arch in $arches; do
      for unit in ${units_of[$arch]}; do
        grep -q "^beyond $arch $unit " "$out/verdict.txt" || continue
        echo
        echo "$unit $arch-bit: failure locations beyond the baseline (with (N) when failed N times):"
        for kind in unexplained listed unmeasured; do
          list=$(awk -v a="$arch" -v u="$unit" -v k="$kind" '$1 == "beyond" && $2 == a && $3 == u && $6 == k { printf "%s%s\n", $4, ($5 > 1 ? "(" $5 ")" : "") }' \
            "$out/verdict.txt" | paste -sd' ' -)
          [[ -n $list ]] || continue
          list=$(fold -s -w 100 <<<"$list" | sed 's/^/    /')
          case $kind in
            listed) echo "  listed in $(basename "$doc"):" ;;
            unexplained) echo "  NOT LISTED in $(basename "$doc"):" ;;
            unmeasured) echo "  not measured for Wine $wine_version, so not judged:" ;;
          esac
          echo "$list"
        done
        if grep -q "^unfailed $arch $unit " "$out/verdict.txt"; then
          echo "  listed for $arch-bit but passed in this run: $(grep "^unfailed $arch $unit " "$out/verdict.txt" | cut -d' ' -f4 | paste -sd' ' -)"
        fi
      done
    done
  } | tee "$out/report.txt"
}
