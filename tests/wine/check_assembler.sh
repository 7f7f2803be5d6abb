#!/usr/bin/env bash
# The project's shader assembler against d3dx9 under 64-bit Wine, an assembler
# independent of it (tests/wine/d3dx_reference, which brings d3dx9's tokens to
# the Direct3D 8 form).
#
# usage: tests/wine/check_assembler.sh [--update | --files PATH...]
#   (nothing)        rebuild the corpus's expected token files with d3dx9 and compare them
#                    with the committed ones in tests/assembler/expected; exit 1 on any
#                    difference
#   --update         rewrite the committed files instead
#   --files PATH...  any shader files (.vsh/.psh; for a folder, the .vsh and .psh files in
#                    it), such as those a client engine wrote: each assembled by the
#                    project's D3DXAssembleShaderFromFileA (the native build's d3dx8_tokens)
#                    and by d3dx9. One line per file: "PASS: <file>" when both give the same
#                    function and constant tokens, or both refuse it; else
#                    "FAIL: <file> (<why>)". Exit 1 if any failed, 2 if no file was given.
#
# Uses $D3DX_ASSEMBLE_EXE if set, else the win64 preset's build of
# d3dx_assemble.exe, and for --files $D3DX8_TOKENS if set, else the native
# preset's build of d3dx8_tokens (building either when missing). Prints
# "skipped: no wine" and exits 0 where 64-bit Wine is not installed.
#
# Wine runs in a session of its own (tests/lib/session.sh: a copy of the
# machine's finished prefix, its own wineserver), so that running this beside
# other Wine checks stops nothing of theirs.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
corpus=$root/tests/assembler/corpus
committed=$root/tests/assembler/expected

source "$root/tests/lib/options.sh"
source "$root/tests/lib/session.sh"
update=false
files=false
paths=()
parse_options "$@" <<'EOF'
--update  update  flag
--files   files   flag
-         paths   words
EOF
if $files; then
  ((${#paths[@]})) && ! $update || usage_error "--files takes one or more paths, and no --update"
elif ((${#paths[@]})); then
  usage_error "paths come after --files"
fi

if ! command -v "$(wine_loader 64)" >/dev/null; then
  echo "skipped: no wine"
  exit 0
fi

# built_tool VARIABLE PRESET TARGET PATH: $VARIABLE if set, else PATH, built when missing.
built_tool() {
  local given=$1 preset=$2 target=$3 path=$4
  if [ -n "$given" ]; then
    [ -f "$given" ] || { echo "check_assembler: $given does not exist" >&2; return 1; }
    echo "$given"
    return 0
  fi
  if [ ! -f "$path" ]; then
    (cd "$root" && { [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null; } &&
      cmake --build --preset "$preset" --target "$target" >/dev/null)
  fi
  echo "$path"
}
exe=$(built_tool "${D3DX_ASSEMBLE_EXE:-}" win64 d3dx_assemble "$root/build/win64/tests/wine/d3dx_reference/d3dx_assemble.exe")

# Each run of a Windows program below takes seconds; one that takes this long hangs.
limit=300
trap stop_session EXIT
start_session 64 || { echo "check_assembler: cannot start a Wine session" >&2; exit 1; }
export WINEDLLOVERRIDES="mscoree,mshtml="

# first_difference OURS THEIRS: where two token files first differ, in words.
first_difference() {
  paste "$1" "$2" | awk -F '\t' '$1 != $2 {
    printf "word %d: ours %s, d3dx9 %s", NR, ($1 == "" ? "none" : $1), ($2 == "" ? "none" : $2); exit }'
}

# compare_files PATH...: the --files mode.
compare_files() {
  local tokens_tool
  tokens_tool=$(built_tool "${D3DX8_TOKENS:-}" native d3dx8_tokens "$root/build/native/tests/engine/d3dx8/d3dx8_tokens")
  mkdir -p "$work/in" "$work/d3dx9" "$work/ours"
  local originals=() path file count=0
  shopt -s nullglob
  for path in "$@"; do
    if [ -d "$path" ]; then
      for file in "$path"/*.vsh "$path"/*.psh; do originals+=("$file"); done
    elif [ -f "$path" ]; then
      originals+=("$path")
    else
      fail_line "$path" "no such file or folder"
    fi
  done
  # Numbered copies: the files may share names (d3d8.vsh, d3d8.psh), and one
  # Wine start assembles them all.
  local copies=()
  for file in "${originals[@]}"; do
    count=$((count + 1))
    copies+=("$work/in/$count-$(basename "$file")")
    cp "$file" "${copies[-1]}"
  done
  if [ $count -gt 0 ]; then
    run_program "$work" d3dx9 "$limit" "$exe" "$work/d3dx9" "${copies[@]}"
    "$tokens_tool" "$work/ours" "${copies[@]}" 2>"$work/ours.err" || true
  fi
  local i stem copy why
  for i in "${!originals[@]}"; do
    copy=${copies[$i]}
    stem=$(basename "${copy%.*}")
    why=$(compare_one "$copy" "$stem" "${originals[$i]}")
    if [ -z "$why" ] || [ "$why" = "refused by both" ]; then
      echo "PASS: ${originals[$i]}${why:+ ($why)}"
    else
      fail_line "${originals[$i]}" "$why"
    fi
  done
  echo "check_assembler: ${#originals[@]} files compared, $failures failed"
  [ $failures -eq 0 ] && [ ${#originals[@]} -gt 0 ]
}

failures=0
fail_line() {
  echo "FAIL: $1 ($2)"
  failures=$((failures + 1))
}

# compare_one COPY STEM ORIGINAL: empty when the two agree, else why not.
compare_one() {
  local copy=$1 theirs=$work/d3dx9/$2 ours=$work/ours/$2 original=$3
  local their_error our_error
  their_error=$(grep -F -A1 "$copy: D3DXAssembleShader failed" "$work/d3dx9.err" | sed -n 2p || true)
  our_error=$(grep -F -A1 "$copy: D3DXAssembleShaderFromFileA failed" "$work/ours.err" | sed -n 2p || true)
  if [ ! -f "$theirs.tokens" ] && [ ! -f "$ours.tokens" ]; then
    echo "refused by both"
  elif [ ! -f "$theirs.tokens" ]; then
    echo "d3dx9 refuses it: ${their_error:-no message}"
  elif [ ! -f "$ours.tokens" ]; then
    echo "the project's assembler refuses it: ${our_error/#"$copy"/$original}"
  elif ! cmp -s "$theirs.tokens" "$ours.tokens"; then
    echo "function tokens differ at $(first_difference "$ours.tokens" "$theirs.tokens")"
  elif ! cmp -s <(cat "$theirs.constants" 2>/dev/null) <(cat "$ours.constants" 2>/dev/null); then
    echo "declaration constants differ at $(first_difference <(cat "$ours.constants" 2>/dev/null) <(cat "$theirs.constants" 2>/dev/null))"
  fi
}

if $files; then
  compare_files "${paths[@]}"
  exit $?
fi

mkdir -p "$work/expected"
shopt -s nullglob
sources=("$corpus"/*.vsh "$corpus"/*.psh)
if [ ${#sources[@]} -eq 0 ]; then
  echo "check_assembler: no corpus files in $corpus" >&2
  exit 1
fi
run_program "$work" corpus "$limit" "$exe" "$work/expected" "${sources[@]}"
if [ "$(cat "$work/corpus.status")" != 0 ]; then
  echo "check_assembler: d3dx9 could not assemble the corpus (status $(cat "$work/corpus.status")):" >&2
  cat "$work/corpus.out" "$work/corpus.err" >&2
  exit 1
fi

if $update; then
  rm -f "$committed"/*.tokens "$committed"/*.constants
  cp "$work/expected"/* "$committed"/
  echo "check_assembler: wrote the expected files of ${#sources[@]} corpus sources to $committed"
  exit 0
fi

if diff -ru "$committed" "$work/expected"; then
  echo "check_assembler: ${#sources[@]} corpus files match d3dx9"
else
  echo "check_assembler: the committed expected tokens differ from d3dx9's (see above)" >&2
  exit 1
fi
