# The two lists of docs/conformance.md that the tier reads. Each is a Markdown
# table under a heading that names the Wine its locations were measured on,
# as the source package version of the tests ("## HEADING (Wine 8.0~repack-4)",
# or several versions with the same test sources: "(Wine 8.0~repack-4,
# 8.0~repack-5)"): a location is a line number of that Wine's test sources,
# and means nothing for another. A row names one failure location in its first
# cell ("device.c:1234", in backticks or not) and the architectures in its
# second ("32", "64" or "32, 64"):
#   "Failure locations beyond the baseline": differences that the library's
#     design causes; the last cell names the design element (a row without one
#     does not count).
#   "Baseline locations that fail now and then": places where the plain
#     runtime itself fails in some runs and not in others.

# The awk function that says whether a heading line is "## HEADING (Wine ...)"
# naming VERSION (awk variables prefix, "## HEADING (Wine ", and version).
names_version_awk='
  function names_version(line,    list, n, i, versions) {
    if (index(line, prefix) != 1 || line !~ /\)$/) return 0
    list = substr(line, length(prefix) + 1, length(line) - length(prefix) - 1)
    n = split(list, versions, /, */)
    for (i = 1; i <= n; i++) if (versions[i] == version) return 1
    return 0
  }'

# documented_rows DOC HEADING VERSION: prints "location arch" for every
# architecture of every row of the tables under HEADING measured on VERSION.
documented_rows() {
  awk -v prefix="## $2 (Wine " -v version="$3" "$names_version_awk"'
    /^## / { inside = names_version($0); next }
    !inside || !/^\|/ { next }
    {
      n = split($0, cell, "|")
      location = cell[2]; gsub(/[ `]/, "", location)
      if (location !~ /^[A-Za-z0-9_]+\.c:[0-9]+$/) next
      last = cell[n - 1]; gsub(/^ +| +$/, "", last)
      if (last == "" || last == "-") next
      arches = cell[3]; gsub(/[^0-9]+/, " ", arches)
      m = split(arches, arch, " ")
      for (i = 1; i <= m; i++) if (arch[i] == "32" || arch[i] == "64") print location, arch[i]
    }' "$1"
}

# documented_for DOC HEADING VERSION: true when DOC has a table under HEADING
# measured on VERSION (an empty one counts: nothing differs there).
documented_for() {
  awk -v prefix="## $2 (Wine " -v version="$3" "$names_version_awk"'
    names_version($0) { found = 1 }
    END { exit !found }' "$1"
}

# documented_locations DOC HEADING VERSION ARCH: the locations of those tables for ARCH.
documented_locations() {
  documented_rows "$1" "$2" "$3" | awk -v arch="$4" '$2 == arch { print $1 }' | sort -u
}
