#!/usr/bin/env bash
# Reads a built d3d8water-install.exe's resources (with windres, independently
# of the build that put them there): it must carry a manifest, resource type 24
# id 1, that asks to run as its invoker. Without it Windows takes a 32-bit
# program named "...install..." for an installer, asks for administrator rights
# at each start and refuses to start it from an ordinary command prompt.
# Prints one PASS/FAIL line per check.
set -uo pipefail
exe=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
windres=${WINDRES:-x86_64-w64-mingw32-windres}
source "$root/tests/lib/report.sh"

if ! resources=$("$windres" -i "$exe" -O rc 2>&1); then
  fail "$exe: resources readable" "$(head -n1 <<<"$resources")"
  exit 1
fi
# The manifest's text: the string lines between BEGIN and END of resource "1 24".
manifest=$(awk '/^1 24 /{on=1; next} on && /^END/{on=0} on && /^  "/' <<<"$resources" |
  sed -E 's/^  "//; s/"$//; s/""/"/g; s/\\n$//')
expect "$exe: a manifest (resource type 24, id 1)" "resources: $(head -c 300 <<<"$resources" | tr '\n' ' ')" \
  test -n "$manifest"
# The one execution level, asInvoker, inside trustInfo's requestedPrivileges.
levels=$(grep -o 'requestedExecutionLevel [^>]*' <<<"$manifest")
expect "$exe: runs as its invoker (no request for administrator rights)" \
  "$(tr '\n' ' ' <<<"${levels:-no requestedExecutionLevel}")" \
  eval 'grep -q "urn:schemas-microsoft-com:asm.v3" <<<"$manifest" && [[ $(wc -l <<<"$levels") == 1 ]] &&
        grep -q "level=\"asInvoker\"" <<<"$levels" && grep -q "uiAccess=\"false\"" <<<"$levels"'
((failures == 0))
