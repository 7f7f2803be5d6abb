# The shaders the engine assembled: with shader debugging on, the driver
# writes each shader it assembles into irr_d3d8_dbg_shader_N.vsh or .psh in
# its working folder and assembles that file through the project's
# D3DXAssembleShaderFromFileA. Frames identical in both runs cannot show a
# shader assembled wrongly (both runs use the same assembly), so each text is
# also assembled by d3dx9 under Wine and the tokens compared
# (tests/wine/check_assembler.sh --files).

# collect_shaders SCENE_OUT SCENE ARCH SHADERS: the plain run's shader files,
# each text once over the whole tier, into the folder SHADERS as ARCH-SCENE-FILE.
collect_shaders() {
  local arch=$3 shaders=$4 file sum
  mkdir -p "$shaders"
  for file in "$1"/plain/irr_d3d8_dbg_shader_*.vsh "$1"/plain/irr_d3d8_dbg_shader_*.psh; do
    [[ -f $file ]] || continue
    sum=$(sha256sum <"$file" | cut -c1-16)
    [[ -e $shaders/.seen-$sum ]] && continue
    touch "$shaders/.seen-$sum"
    cp "$file" "$shaders/$arch-$2-$(basename "$file")"
  done
}

# check_shaders SHADERS: one line per shader text collected in SHADERS.
check_shaders() {
  local shaders=$1 files result status
  files=$(ls "$shaders"/*.vsh "$shaders"/*.psh 2>/dev/null | wc -l)
  if ((files == 0)); then
    fail "engine shaders" "the engine wrote no shader file in any run (it writes its normal-map and parallax shaders at start)"
    return
  fi
  result=$("$root/tests/wine/check_assembler.sh" --files "$shaders" 2>&1)
  status=$?
  # The script's own lines, named for this tier; failures counted here.
  sed -n -e "s|^PASS: $shaders/\\(.*\\)|PASS: engine shader \\1: the project's D3DX 8 assembles it as d3dx9 does|p" \
    -e "s|^FAIL: $shaders/\\([^ ]*\\) \\(.*\\)|FAIL: engine shader \\1: the project's D3DX 8 assembles it as d3dx9 does \\2|p" <<<"$result"
  failures=$((failures + $(grep -c '^FAIL: ' <<<"$result")))
  if ((status != 0)) && ! grep -q '^FAIL: ' <<<"$result"; then
    fail "engine shaders" "check_assembler.sh --files ended with status $status: $(tail -n 3 <<<"$result" | tr '\n' ' ')"
  fi
  note "engine shaders: $(grep -c '^PASS: ' <<<"$result") of $files shader texts as d3dx9 assembles them"
}
