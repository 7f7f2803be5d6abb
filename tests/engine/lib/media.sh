# The engine's example media for the scenes, from the fetched Debian sources:
# Debian's files as they are, and beside them (media/converted/) the pictures
# the engine cannot read without its JPEG and PNG loaders, converted into
# formats its own loaders read: every JPEG to TGA with djpeg
# (libjpeg-turbo-progs), the JPEGs inside the zip archives (.pk3) to TGA at
# their paths in the archive, and every RGB PNG to PPM with the project's own
# PNG reader (ppm_frames ppm). Made once per package version and converter,
# in the tier's cache; nothing of it enters the repository.

# prepare_media CACHE SOURCES PPM_FRAMES: prints the folder holding media/.
prepare_media() {
  local cache=$1 sources=$2 ppm_frames=$3 key folder
  key=$( { cat "$sources/PACKAGE"; djpeg -version 2>&1 | head -n 1; sha256sum "${BASH_SOURCE[0]}" "$ppm_frames" | cut -d' ' -f1; } |
    sha256sum | cut -c1-16)
  folder=$cache/media/$(tr = - <"$sources/PACKAGE")-$key
  if [[ -e $folder/complete ]]; then
    echo "$folder"
    return 0
  fi
  rm -rf "$folder.partial"
  mkdir -p "$folder.partial"
  cp -a "$sources/media" "$folder.partial/media" || return 1
  (convert_media "$folder.partial/media" "$ppm_frames") || { echo "prepare_media: converting the media failed" >&2; return 1; }
  touch "$folder.partial/complete"
  rm -rf "$folder"
  mv "$folder.partial" "$folder"
  # Made again in seconds: the media of an older converter go.
  local older
  for older in "${folder%-*}"-*; do
    [[ $older == "$folder" || $older == *.partial ]] || rm -rf "$older"
  done
  echo "$folder"
}

# convert_media MEDIA PPM_FRAMES: fills MEDIA/converted.
convert_media() {
  local media=$1 ppm_frames=$2 converted=$1/converted picture archive inside message
  set -eo pipefail
  mkdir -p "$converted"
  for picture in "$media"/*.jpg; do
    djpeg -targa -outfile "$converted/$(basename "${picture%.jpg}").tga" "$picture"
  done
  for picture in "$media"/*.png; do
    # The project's reader takes 8-bit RGB; the RGBA pictures (icons, fonts) stay as they are.
    if ! message=$("$ppm_frames" ppm "$picture" "$converted/$(basename "${picture%.png}").ppm" 2>&1); then
      echo "prepare_media: not converted: ${message#ppm_frames: "$media"/}" >&2
    fi
  done
  for archive in "$media"/*.pk3; do
    inside=$(mktemp -d)
    unzip -qq "$archive" '*.jpg' -d "$inside"
    (cd "$inside" && find . -name '*.jpg') | while read -r picture; do
      picture=${picture#./}
      mkdir -p "$converted/$(basename "$archive")/$(dirname "$picture")"
      djpeg -targa -outfile "$converted/$(basename "$archive")/${picture%.jpg}.tga" "$inside/$picture"
    done
    rm -rf "$inside"
  done
}
