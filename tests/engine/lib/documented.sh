# The differences that the library's design makes in the engine's frames,
# listed in docs/engine.md under "## Differences through the library":
#   | scene | arch | frame | difference | cause |
# with the frame's number (as in SCENE-frame-NNN.ppm), the architectures
# ("32, 64"), the difference exactly as ppm_frames compare words it, and the
# cause. A frame that differs otherwise, or differs in another way, fails.

# documented_difference DOC SCENE ARCH FRAME_FILE RESULT: prints the cause and
# succeeds when DOC's table lists this difference.
documented_difference() {
  local doc=$1 scene=$2 arch=$3 frame difference=${5#differ: }
  frame=${4%.ppm}
  frame=${frame##*-frame-}
  [[ -f $doc ]] || return 1
  awk -F'|' -v scene="$scene" -v arch="$arch" -v frame="$frame" -v difference="$difference" '
    function trim(text) { gsub(/^[ \t`]+|[ \t`]+$/, "", text); return text }
    /^## / { inside = ($0 ~ /^## Differences through the library/) }
    inside && NF >= 6 && trim($2) == scene && trim($4) == frame && trim($5) == difference {
      n = split(trim($3), arches, /, */)
      for (i = 1; i <= n; i++) if (arches[i] == arch && trim($6) != "") { print trim($6); found = 1; exit }
    }
    END { exit !found }' "$doc"
}
