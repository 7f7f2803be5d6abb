# The checks of the water scenes, whose frames through the library are not the
# plain run's: there the water is the library's, drawn with its shaders, the
# reflection and the normal map, where the plain runtime draws a flat surface
# of one colour. What must hold in every frame read back:
#   - away from the water (every pixel that is neither of the flat colour in
#     the plain frame nor next to one) the frames are identical; next to it the
#     surface drawn by the library's shaders may reach a pixel further;
#   - every pixel of the flat water is redrawn;
#   - the reflections are in the water: red leads below the red crate, green
#     below the green pillar, and the open water is far from the flat colour
#     (means of rectangles of the 384 x 288 frame, x y width height).
# In water_engine_trigger the water waits for the engine's own next blended
# material (a transparent sign): the same holds there, the sign included.

flat_water=46,92,110
crate_reflection_rect="100 185 50 30"
pillar_reflection_rect="200 175 16 50"
open_water_rect="20 250 340 30"

# region_mean PPM RECT: "red green blue" of the rectangle.
region_mean() {
  local png=${1%.ppm}.png
  "$ppm_frames" png "$1" "$png" && "$image_stats" "$png" $2
}

# water_region_checks LABEL NAME VIA_PPM PLAIN_PPM: the reflections in the water of one frame.
water_region_checks() {
  local label=$1 name=$2 via=$3 plain=$4 rect kind means plain_means
  for kind in crate pillar open; do
    case $kind in
      crate) rect=$crate_reflection_rect ;;
      pillar) rect=$pillar_reflection_rect ;;
      open) rect=$open_water_rect ;;
    esac
    means=$(region_mean "$via" "$rect") || { fail "$label: $name: $kind water" "no picture"; continue; }
    plain_means=$(region_mean "$plain" "$rect")
    note "$label: $name: $kind water: plain $plain_means, through the library $means"
    if [[ $plain_means != "${flat_water//,/.0 }.0" ]]; then
      fail "$label: $name: $kind water is water" "the plain frame shows $plain_means there, not the flat water"
      continue
    fi
    # The crate's red and the pillar's green lead in their reflections; the
    # open water is far (the channels' absolute differences summed) from flat.
    if ! awk -v kind="$kind" -v m="$means" 'BEGIN { split(m, c, " ");
        if (kind == "crate") exit !(c[1] - (c[2] > c[3] ? c[2] : c[3]) >= 20);
        if (kind == "pillar") exit !(c[2] - (c[1] > c[3] ? c[1] : c[3]) >= 20);
        d = (c[1] > 46 ? c[1] - 46 : 46 - c[1]) + (c[2] > 92 ? c[2] - 92 : 92 - c[2]) + (c[3] > 110 ? c[3] - 110 : 110 - c[3]);
        exit !(d >= 30) }'; then
      fail "$label: $name: the reflection in the $kind water" "means $means"
      return
    fi
  done
  pass "$label: $name: the crate, the pillar and the sky reflected in the water"
}

# water_frames LABEL SCENE_OUT SCENE: the checks above on every frame.
water_frames() {
  local label=$1 scene_out=$2 scene=$3 plain via name result frames_list
  plain=$(frames "$scene_out/plain" "$scene")
  via=$(frames "$scene_out/via" "$scene")
  if [[ -z $plain || $plain != "$via" ]]; then
    fail "$label: frames read back" "plain: $(echo $plain), through the library: $(echo $via)"
    return
  fi
  frames_list=($plain)
  local away=() water=()
  for name in $plain; do
    result=$("$ppm_frames" compare-outside "$scene_out/plain/$name" "$scene_out/via/$name" "$flat_water")
    [[ $result == "outside $flat_water: identical;"* ]] || away+=("$name: $result")
    # "...; C: M of N pixels differ": all but a hundredth of the water redrawn.
    if ! awk -v r="${result##*; }" 'BEGIN { split(r, w, " "); exit !(w[4] > 0 && w[2] * 100 >= w[4] * 99) }'; then
      water+=("$name: ${result##*; }")
    fi
  done
  if ((${#away[@]})); then
    fail "$label: ${#frames_list[@]} frames: away from the water identical" \
      "$(printf '%s; ' "${away[@]:0:3}")"
  else
    pass "$label: ${#frames_list[@]} frames: away from the water identical"
    note "$label: ${frames_list[0]}: $("$ppm_frames" compare-outside "$scene_out/plain/${frames_list[0]}" "$scene_out/via/${frames_list[0]}" "$flat_water")"
  fi
  if ((${#water[@]})); then
    fail "$label: the flat water redrawn by the library" "$(printf '%s; ' "${water[@]:0:3}")"
  else
    pass "$label: the flat water redrawn by the library in every frame"
  fi
  local last=$((${#frames_list[@]} - 1)) index
  for index in 0 $((last / 2)) $last; do
    name=${frames_list[$index]}
    water_region_checks "$label" "$name" "$scene_out/via/$name" "$scene_out/plain/$name"
    [[ $index == "$last" ]] && break
  done
}

# The water scene: the checks, and its loop of frames as an animated PNG.
compare_frames_water() {
  water_frames "$1" "$2" "$3"
  local animation=$2/water.apng
  if (cd "$2/via" && "$ppm_frames" apng "$animation" 33 $(frames . "$3")); then
    note "$1: the loop through the library: $animation ($(stat -c %s "$animation") bytes)"
  else
    fail "$1: the loop as an animated PNG" "ppm_frames apng failed"
  fi
}

compare_frames_water_engine_trigger() { water_frames "$1" "$2" "$3"; }
