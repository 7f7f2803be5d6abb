# The library's floating-point scope in a Windows program: a game that keeps
# every exception unmasked and another rounding (and, on the x87 unit,
# precision) gets the library's results unchanged and its own settings back,
# with nothing pending (tests/wine/floating_point/floating_point_scope.cpp).

check_floating_point_scope() {
  local folder=$work/floating_point name=floating_point_scope status
  mkdir -p "$folder"
  cp "$windows/tests/wine/floating_point/floating_point_scope.exe" "$folder/"
  run_program "$folder" "$name" 120 ./floating_point_scope.exe
  status=$(cat "$folder/$name.status")
  sed -n 's/^\(PASS\|FAIL\): /\1: '"$arch"'-bit floating-point scope: /p' "$folder/$name.out"
  grep -q '^FAIL: ' "$folder/$name.out" && failures=$((failures + 1))
  expect "$arch-bit floating-point scope: the program ran to its end" "exit status $status, $(head -c 300 "$folder/$name.err")" \
    test "$status" = 0
}
