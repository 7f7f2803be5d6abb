# One loop of the water recorded by the demo with the library's clock in its
# hands (--animation): 29 frames of 33 ms, looping without end, frame 0 also the
# still picture, and recorded frame k drawn with normal map k. The proof of the
# last: with water_normal_7.dds replaced by water_normal_0.dds, frame 7 equals
# frame 0 to the byte, and every other frame equals the unchanged run's.

animation_frames="$native/tests/helpers/apng_frames/apng_frames"

# animation_run NAME [FRAME]: the demo records a loop in its own folder, with
# normal map FRAME replaced by frame 0's if given; sets $folder, and lists the
# frames in $folder/NAME.frames ("no listing" if the file cannot be read).
animation_run() {
  local name=$1 swapped=${2:-}
  folder=$(stage "$name")
  [[ -n $swapped ]] && cp "$folder/water_normal_0.dds" "$folder/water_normal_$swapped.dds"
  run_demo "$folder" "$name" --animation "$name.apng"
  check_clean_exit "$folder" "$name"
  "$animation_frames" "$folder/$name.apng" >"$folder/$name.frames" 2>&1 || echo "no listing" >>"$folder/$name.frames"
}

# hash_of LISTING K: the hash of frame K, or "none".
hash_of() { sed -n "s/^frame $2: .*hash \([0-9a-f]*\)$/\1/p" "$1" | grep . || echo none; }

# Core: the shape of the file and the one-to-one of frames and normal maps.
check_animation_mapping() {
  local folder listing
  animation_run swapped 7
  listing=$folder/swapped.frames
  swapped_listing=$listing
  expect "animation: 29 frames, looping without end, 640x480, frame 0 the still picture" "$(head -n1 "$listing")" \
    test "$(head -n1 "$listing")" == "frames 29, plays 0, 640x480, still: frame 0"
  local timed_frames
  timed_frames=$(grep -c '^frame [0-9]*: .*delay 33/1000 s' "$listing")
  expect "animation: every frame lasts 33 ms" "$timed_frames frames of 33 ms" test "$timed_frames" -eq 29
  expect "animation: with normal map 7 replaced by normal map 0, frame 7 is frame 0" \
    "frame 0 $(hash_of "$listing" 0), frame 7 $(hash_of "$listing" 7)" \
    test "$(hash_of "$listing" 7)" == "$(hash_of "$listing" 0)"
  local others
  others=$(for k in $(seq 0 28); do [[ $k == 7 ]] || hash_of "$listing" "$k"; done | grep -v none | sort -u | wc -l)
  expect "animation: the 28 other frames are 28 different pictures" "$others different" test "$others" -eq 28
}

# Full: the unchanged run differs from the swapped one in frame 7 alone, so the
# frames depend on the stepped clock and nothing else. KEEP, if set, is where
# the unchanged run's file is copied (for the browser check).
check_animation_repeatable() {
  local folder swapped_listing differing
  check_animation_mapping
  animation_run unchanged
  differing=$(for k in $(seq 0 28); do
    [[ $(hash_of "$folder/unchanged.frames" "$k") == "$(hash_of "$swapped_listing" "$k")" ]] || echo "$k"
  done | tr '\n' ' ')
  expect "animation: a second run draws the same frames, but for the replaced normal map's" \
    "frames that differ: ${differing:-none}" test "$differing" == "7 "
  if [[ -n ${keep_animation:-} ]]; then
    mkdir -p "$(dirname "$keep_animation")" && cp "$folder/unchanged.apng" "$keep_animation" ||
      fail "animation: kept for the browser check" "cannot copy it to $keep_animation"
  fi
}
