# The folder a tier writes its results to (--out) is emptied at the start of
# every run. A tier empties only a folder that is its own: one that does not
# exist yet or is empty, one it made itself (it leaves a mark file in every
# folder it takes), or its default folder. Any other folder, the home folder
# or a source tree given by mistake say, is refused and left as it was.

# take_out_folder FOLDER TIER DEFAULT: FOLDER made or emptied, with TIER's
# mark in it. Refuses (prints why on standard error, returns 2, changes
# nothing) when FOLDER is not TIER's own; DEFAULT is the tier's default folder.
take_out_folder() {
  local folder=$1 tier=$2 default=$3 mark=.d3d8water-$2
  if [[ -e $folder && ! -d $folder ]]; then
    echo "$tier: --out $folder is not a folder" >&2
    return 2
  fi
  if [[ -d $folder && -n $(ls -A "$folder") && ! -e $folder/$mark &&
        $(readlink -f "$folder") != "$(readlink -f "$default")" ]]; then
    echo "$tier: --out $folder holds files that the $tier tier did not write (it has no $mark);" \
      "give a new or empty folder, or one this tier wrote before" >&2
    return 2
  fi
  mkdir -p "$folder" &&
    find "$folder" -mindepth 1 -maxdepth 1 -exec rm -rf {} + &&
    touch "$folder/$mark"
}
