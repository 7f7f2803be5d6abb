#!/usr/bin/env bash
# The recorded loop of the water in a real browser: headless Chromium from
# Debian loads it in a page, and
#  - the browser's own decoder (ImageDecoder) finds 29 frames of 33 ms that
#    loop without end, each the very picture the demo wrote (the hashes that
#    tests/helpers/apng_frames computes);
#  - the page plays it: screenshots taken while it runs show several different
#    frames, each one of the animation's. Screenshots are taken until three
#    different frames have been seen (for at most a minute), so a slow machine
#    takes longer but does not fail.
#
# usage: tests/browser/apng_plays.sh FILE.apng [--native-build DIR]
#   --native-build   where the native preset was built (apng_frames); default build/native
#
# Prints "PASS: <name>" or "FAIL: <name> (<why>)" per check; exits non-zero if any failed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

source "$root/tests/lib/options.sh"
native=$root/build/native
files=()
parse_options "$@" <<'EOF'
--native-build  native  value
-               files   words
EOF
((${#files[@]} == 1)) || usage_error "one animation file, please"
apng=${files[0]}

source "$root/tests/lib/report.sh"
source "$here/devtools_pipe.sh"
frames_tool=$native/tests/helpers/apng_frames/apng_frames

[[ -f $apng ]] || { fail "the animation to check" "no $apng"; exit 1; }
[[ -x $frames_tool ]] || { fail "the animation to check" "no $frames_tool"; exit 1; }
command -v chromium >/dev/null || { fail "Chromium" "not installed (scripts/setup-deps installs it)"; exit 1; }

listing=$("$frames_tool" "$apng") || { fail "the animation to check" "apng_frames cannot read $apng"; exit 1; }
size=$(head -n1 <<<"$listing" | grep -o '[0-9]*x[0-9]*')
width=${size%x*}
height=${size#*x}
# "K DURATION_US HASH" per frame, as the page reports them.
written=$(sed -n 's/^frame \([0-9]*\): .*delay 33\/1000 s, hash \([0-9a-f]*\)$/\1 33000 \2/p' <<<"$listing")

work=$(mktemp -d /tmp/d3d8water-browser.XXXXXX)
trap 'browser_stop; rm -rf "$work"' EXIT

# The page with the picture as a data: URL (a page from a file may not read
# other files, and the decoder check reads the picture's bytes).
while IFS= read -r line; do
  if [[ $line == *ANIMATION_URL* ]]; then
    printf '%sdata:image/png;base64,' "${line%%ANIMATION_URL*}"
    base64 -w0 "$apng"
    printf '%s\n' "${line#*ANIMATION_URL}"
  else
    printf '%s\n' "$line"
  fi
done <"$here/animation_page.html" >"$work/page.html"

# evaluate EXPRESSION: its value (a string or number) in $value; false on an
# error or an exception (its reply in $reply).
evaluate() {
  value=
  devtools Runtime.evaluate "{\"expression\":\"$1\",\"awaitPromise\":true,\"returnByValue\":true}" "$session" || return 1
  [[ $reply != *'"exceptionDetails":'* ]] || return 1
  value=$(sed -n 's/.*"value":"\{0,1\}\([^"}]*\)"\{0,1\}}.*/\1/p' <<<"$reply")
}

session=
if ! browser_start "$work" ||
   ! devtools Target.createTarget '{"url":"about:blank"}' ||
   ! target=$(json_field targetId "$reply") ||
   ! devtools Target.attachToTarget "{\"targetId\":\"$target\",\"flatten\":true}" ||
   ! session=$(json_field sessionId "$reply") ||
   ! devtools Emulation.setDeviceMetricsOverride \
       "{\"width\":$width,\"height\":$height,\"deviceScaleFactor\":1,\"mobile\":false}" "$session" ||
   ! devtools Page.navigate "{\"url\":\"file://$work/page.html\"}" "$session"; then
  fail "Chromium starts and opens the page" "${reply:0:300}; $(tail -n3 "$work/browser.log" | tr '\n' ' ')"
  exit 1
fi

loaded=
for _ in $(seq 60); do
  evaluate "document.readyState === 'complete' ? document.getElementById('animation').naturalWidth + 'x' + document.getElementById('animation').naturalHeight : 'loading'" &&
    [[ $value == "$size" ]] && { loaded=$value; break; }
  sleep 0.5
done
expect "Chromium loads the animation ($size)" "got '${value:-no answer}'" test "$loaded" == "$size"

decoded=
decoded=
evaluate "decodedFrames()" && decoded=$(tr ';' '\n' <<<"$value")
expect "Chromium's decoder: 29 frames, looping without end" \
  "got '$(head -n1 <<<"${decoded:-$(json_field description "$reply")}")'" \
  test "$(head -n1 <<<"$decoded")" == "frames 29 repetitions Infinity"
differing=$(diff <(echo "$written") <(tail -n +2 <<<"$decoded") | grep '^>' | head -n3 | tr '\n' ' ')
expect "Chromium's decoder: every frame lasts 33 ms and is the picture written" \
  "frames as decoded: ${differing:-none}" test -n "$decoded" -a "$(tail -n +2 <<<"$decoded")" == "$written"

# The page plays it: screenshots while it runs.
declare -A seen=()
shots=0 strangers=0
deadline=$((SECONDS + 60))
while ((${#seen[@]} < 3 && SECONDS < deadline)); do
  devtools Page.captureScreenshot \
    "{\"format\":\"png\",\"clip\":{\"x\":0,\"y\":0,\"width\":$width,\"height\":$height,\"scale\":1}}" "$session" || break
  json_field data "$reply" | base64 -d >"$work/shot.png" 2>/dev/null
  hash=$("$frames_tool" --hash "$work/shot.png") || break
  shots=$((shots + 1))
  if grep -q " $hash\$" <<<"$written"; then seen[$hash]=1; else strangers=$((strangers + 1)); fi
  sleep 0.1
done
note "screenshots: $shots, frames seen: ${!seen[*]}"
expect "the page plays it: different frames in successive screenshots" "${#seen[@]} different frames in $shots screenshots" \
  test "${#seen[@]}" -ge 3
expect "every screenshot shows one of the animation's frames" "$strangers of $shots screenshots show something else" \
  test "$strangers" -eq 0 -a "$shots" -gt 0

((failures == 0))
