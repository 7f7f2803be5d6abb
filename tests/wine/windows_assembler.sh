#!/usr/bin/env bash
# The Windows build of d3d8asm (what modders on Windows get in dist/shaders)
# under Wine against the host build:
#  - dist/shaders/assemble.cmd, run by Wine's cmd in a game folder laid out as
#    dist/ is, rebuilds the five water shaders in the folder above, replacing
#    the files there, byte for byte as the host build makes them
#    (build/native/assets), and leaves no temporary file behind; with a
#    mistake in one source it fails with the host's diagnostic and leaves that
#    shader's file as it was;
#  - every file of the assembler corpus (tests/assembler/corpus) gives the same
#    tokens as the host build's d3d8asm, or the same refusal (a vertex shader
#    with def lines, whose constants a shader file cannot carry);
#  - the D3DX 8 functions of the engine tier as a client engine links and calls
#    them (tests/engine/d3dx8/client_check.cpp): every check of it passes;
#  - a source with an error gives the host's diagnostic line, exit status 1,
#    and leaves the earlier output as it was; an output folder that does not
#    exist gives the host's message up to the system's own words.
#
# usage: tests/wine/windows_assembler.sh [--native-build DIR] [--windows-build DIR]
#   --native-build   the host build (d3d8asm, assets); default build/native
#   --windows-build  the Windows build; default build/win32 where 32-bit programs
#                    run here, else build/win64 (with a note)
#
# Prints "PASS: <name>" or "FAIL: <name> (<why>)" per check; exits non-zero if any failed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

source "$root/tests/lib/options.sh"
native=$root/build/native
windows=
parse_options "$@" <<'EOF'
--native-build   native   value
--windows-build  windows  value
EOF

source "$root/tests/lib/report.sh"
source "$root/tests/lib/session.sh"

arch=32
if [[ -z $windows ]]; then
  if [[ -n $(wine32_problem) ]]; then
    arch=64
    note "32-bit: $(wine32_problem); checking the 64-bit build of the same sources"
  fi
  windows=$root/build/win$arch
elif [[ $windows == *64* ]]; then
  arch=64
fi
host_asm=$native/tools/shipped/shader_assembler/d3d8asm
windows_asm=$windows/tools/shipped/shader_assembler/d3d8asm.exe
d3dx8_client=$windows/tests/engine/d3dx8/d3dx8_client_check.exe
for file in "$host_asm" "$windows_asm" "$d3dx8_client" "$native/assets/testVS.vso"; do
  [[ -e $file ]] || { fail "build outputs present" "missing $file"; exit 1; }
done

trap stop_session EXIT
if ! start_session "$arch"; then
  fail "Wine session" "cannot start Xvfb or create the prefix"
  exit 1
fi

# Each Windows program below runs for at most this long (a clean run takes seconds).
limit=300

# A game folder as dist/ lays it out, with stale shader files to be replaced.
game=$work/game
mkdir -p "$game/shaders"
cp "$windows_asm" "$root/assets/assemble.cmd" "$root"/assets/*.vsh "$root"/assets/*.psh "$game/shaders/"
shaders=(testVS.vso testPS.pso testPS_night.pso testPS_x2.pso testPS_sunset.pso)
for file in "${shaders[@]}"; do echo "stale" >"$game/$file"; done

run_program "$game" assemble "$limit" cmd /c 'shaders\assemble.cmd'
expect "assemble.cmd: exit status 0" "status $(cat "$game/assemble.status"): $(head -c 300 "$game/assemble.err" "$game/assemble.out" | tr '\n' ' ')" \
  test "$(cat "$game/assemble.status")" == 0
for file in "${shaders[@]}"; do
  expect "assemble.cmd: $file replaced, as the host build makes it" \
    "$(cmp "$game/$file" "$native/assets/$file" 2>&1 | head -n1)" cmp -s "$game/$file" "$native/assets/$file"
done
left=$(cd "$game" && ls | grep -vxE 'shaders|testVS\.vso|testPS(_night|_x2|_sunset)?\.pso|assemble\.(out|err|status)' | tr '\n' ' ')
expect "assemble.cmd: no temporary file left" "also there: $left" test -z "$left"

# A mistake in one source: the script says so, and that file stays as it was.
printf 'ps.1.1\r\ntex t0\r\nmul r0, t0, v7\r\n' >"$game/shaders/testPS_x2.psh"
(cd "$game/shaders" && "$host_asm" testPS_x2.psh host-x2.pso 2>"$work/host-x2.err")
run_program "$game" mistake "$limit" cmd /c 'shaders\assemble.cmd'
expect "assemble.cmd with a mistake: exit status 1 and the host's diagnostic" \
  "status $(cat "$game/mistake.status"), errors '$(head -c 300 "$game/mistake.err")'" \
  test "$(cat "$game/mistake.status")" == 1 -a "$(cat "$game/mistake.err")" == "$(cat "$work/host-x2.err")"
expect "assemble.cmd with a mistake: that shader's file stays as it was" \
  "$(cmp "$game/testPS_x2.pso" "$native/assets/testPS_x2.pso" 2>&1 | head -n1)" \
  cmp -s "$game/testPS_x2.pso" "$native/assets/testPS_x2.pso"

# The corpus, one run per file, all in one cmd session (a Wine start each is slow under emulation).
corpus=$work/corpus
mkdir -p "$corpus"
cp "$windows_asm" "$root"/tests/assembler/corpus/*.[vp]sh "$corpus/"
script=$corpus/all.cmd
for source in "$corpus"/*.[vp]sh; do
  name=$(basename "$source")
  printf 'd3d8asm.exe %s %s.win 2>%s.winerr\r\n' "$name" "$name" "$name" >>"$script"
  (cd "$corpus" && "$host_asm" "$name" "$name.host" 2>"$name.hosterr")
done
run_program "$corpus" corpus "$limit" cmd /c all.cmd
count=0
for source in "$corpus"/*.[vp]sh; do
  name=$(basename "$source")
  count=$((count + 1))
  if [[ -e $corpus/$name.host ]]; then
    expect "corpus $name: the same tokens as the host build" "$(cmp "$corpus/$name.win" "$corpus/$name.host" 2>&1 | head -n1)" \
      cmp -s "$corpus/$name.win" "$corpus/$name.host"
  else
    windows_error=$(sed 's/\r$//' "$corpus/$name.winerr")
    expect "corpus $name: refused as the host build refuses it" \
      "Windows '$windows_error', host '$(cat "$corpus/$name.hosterr")'" \
      test ! -e "$corpus/$name.win" -a -s "$corpus/$name.hosterr" -a "$windows_error" == "$(cat "$corpus/$name.hosterr")"
  fi
done
note "corpus: $count files"

# The D3DX 8 functions through the header a client engine compiles with.
client=$work/d3dx8
mkdir -p "$client"
cp "$d3dx8_client" "$client/"
run_program "$client" client "$limit" d3dx8_client_check.exe
while IFS= read -r line; do
  case $line in
    PASS:*) pass "d3dx8 client: ${line#PASS: }" ;;
    FAIL:*) line=${line#FAIL: } why=${line#* (}; fail "d3dx8 client: ${line%% (*}" "${why%)}" ;;
  esac
done <"$client/client.out"
expect "d3dx8 client: exit status 0" "status $(cat "$client/client.status"): $(head -c 300 "$client/client.err")" \
  test "$(cat "$client/client.status")" == 0

# An error: the same diagnostic, and the earlier output left as it was.
errors=$work/errors
mkdir -p "$errors"
cp "$windows_asm" "$errors/"
printf 'ps.1.1\r\ntex t0\r\nmul r0, t0, v7\r\n' >"$errors/bad.psh"
echo "earlier build" >"$errors/bad.pso"
(cd "$errors" && "$host_asm" bad.psh bad.pso 2>host-bad.err; echo $? >host-bad.status)
run_program "$errors" bad "$limit" d3d8asm.exe bad.psh bad.pso
expect "an error: the host build's diagnostic" "Windows '$(cat "$errors/bad.err")', host '$(cat "$errors/host-bad.err")'" \
  test -s "$errors/bad.err" -a "$(cat "$errors/bad.err")" == "$(cat "$errors/host-bad.err")"
expect "an error: exit status 1, as on the host" "Windows $(cat "$errors/bad.status"), host $(cat "$errors/host-bad.status")" \
  test "$(cat "$errors/bad.status")" == 1 -a "$(cat "$errors/host-bad.status")" == 1
expect "an error: the earlier output left as it was" "$(head -c 100 "$errors/bad.pso")" \
  test "$(cat "$errors/bad.pso")" == "earlier build"

printf 'vs.1.1\nmov oPos, v0\n' >"$errors/good.vsh"
(cd "$errors" && "$host_asm" good.vsh missing/good.vso 2>host-missing.err)
run_program "$errors" missing "$limit" d3d8asm.exe good.vsh 'missing\good.vso'
host_words=$(sed 's/: [^:]*$//' "$errors/host-missing.err")
windows_words=$(sed 's/: [^:]*$//; s|missing\\good|missing/good|g' "$errors/missing.err")
expect "no output folder: the host's message, then the system's words" \
  "Windows '$(cat "$errors/missing.err")', host '$(cat "$errors/host-missing.err")'" \
  test -n "$host_words" -a "$windows_words" == "$host_words" -a "$(cat "$errors/missing.status")" == 1

((failures == 0))
