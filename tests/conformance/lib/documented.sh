# The two lists of docs/conformance.md that the tier reads. Each is a Markdown
# table under its own heading; a row names one failure location in its first
# cell ("device.c:1234", in backticks or not) and the architectures in its
# second ("32", "64" or "32, 64"):
#   "## Failure locations beyond the baseline": differences that the library's
#     design causes; the last cell names the design element (a row without one
#     does not count).
#   "## Baseline locations that fail now and then": places where the plain
#     runtime itself fails in some runs and not in others.

# documented_rows DOC HEADING: prints "location arch" for every architecture
# of every row of the table under HEADING (a "## " heading, matched whole).
documented_rows() {
  awk -v heading="$2" '
    /^## / { inside = ($0 == "## " heading); next }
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

# documented_locations DOC HEADING ARCH: the locations of that table for ARCH.
documented_locations() {
  documented_rows "$1" "$2" | awk -v arch="$3" '$2 == arch { print $1 }' | sort -u
}
