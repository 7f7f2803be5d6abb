# A small client of Chromium's DevTools protocol over --remote-debugging-pipe:
# the browser reads commands on its descriptor 3 and writes replies and events
# on its descriptor 4, each a JSON text ended by a NUL byte.
#
#   browser_start DIR ARGS...   headless Chromium with a new, empty profile in DIR
#   devtools METHOD PARAMS [SESSION]   sends a command; its reply lands in $reply
#   json_field NAME TEXT        the first string value of NAME in TEXT
#   browser_stop

browser_pid=
devtools_id=0
reply=

browser_start() {
  local dir=$1
  shift
  mkfifo "$dir/commands" "$dir/replies" || return 1
  # Without the background-networking flags the browser's own connections are
  # refused by this machine's closed network; none of them is wanted here.
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$dir/profile" --remote-debugging-pipe "$@" \
    3<"$dir/commands" 4>"$dir/replies" 2>"$dir/browser.log" &
  browser_pid=$!
  exec {to_browser}>"$dir/commands" {from_browser}<"$dir/replies"
  trap '' PIPE  # a browser that died makes a write fail, not this script
}

# devtools METHOD PARAMS [SESSION]: false if the browser closed the pipe, or
# gave no reply within 30 s, or replied with an error (left in $reply).
devtools() {
  devtools_id=$((devtools_id + 1))
  printf '{"id":%d,"method":"%s","params":%s%s}\0' "$devtools_id" "$1" "$2" "${3:+,\"sessionId\":\"$3\"}" >&"$to_browser"
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)) && IFS= read -r -d '' -t 30 -u "$from_browser" reply; do
    [[ $reply == "{\"id\":$devtools_id,"* ]] || continue  # events, and replies to nothing of ours
    [[ $reply != *'"error":{'* ]]
    return
  done
  reply="no reply to $1"
  return 1
}

json_field() { sed -n "s/.*\"$1\":\"\\([^\"]*\\)\".*/\\1/p" <<<"$2" | head -n1; }

browser_stop() {
  [[ -n ${to_browser:-} ]] && exec {to_browser}>&- {from_browser}<&-
  if [[ -n $browser_pid ]]; then
    kill "$browser_pid" 2>/dev/null
    wait "$browser_pid" 2>/dev/null
  fi
  browser_pid=
}
