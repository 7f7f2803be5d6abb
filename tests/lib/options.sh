# The command line of the test scripts, read one way. A script lists what it
# takes, one a line, on parse_options's standard input:
#
#   --arch  arch   value   --arch VALUE sets $arch
#   --core  core   flag    --core sets $core to true
#   --dll   dlls   list    each --dll VALUE is appended to the array $dlls
#   -       files  words   the words that are no option, in order, into the array $files
#
# "--" makes every later word one that is no option. -h and --help print the
# script's usage and exit 0. An unknown option, an option without its value,
# or a word that is no option where the script takes none, prints why and the
# usage on standard error and exits 2. The usage is the block of the script's
# opening comment that starts with "# usage:" and ends at its first bare "#".
#
#   parse_options "$@" <<'EOF'
#   --arch  arch  value
#   EOF

# script_usage: that block of the running script, without the comment marks.
script_usage() {
  sed -n '/^# usage:/,/^#$/{/^#$/d;s/^# \{0,1\}//;p}' "$0"
}

# usage_error MESSAGE: MESSAGE and the usage on standard error, then exit 2.
usage_error() {
  echo "$(basename "$0"): $1" >&2
  script_usage >&2
  exit 2
}

parse_options() {
  local -A variable_of=() kind_of=()
  local name variable kind
  while read -r name variable kind; do
    [[ -n $name ]] || continue
    variable_of[$name]=$variable
    kind_of[$name]=$kind
  done
  local rest=false
  while (($#)); do
    name=$1
    if $rest || [[ $name != -?* ]]; then
      [[ ${kind_of[-]:-} == words ]] || usage_error "unexpected argument '$name'"
      eval "${variable_of[-]}+=(\"\$name\")"
      shift
      continue
    fi
    case $name in
      -h|--help) script_usage; exit 0 ;;
      --) rest=true; shift; continue ;;
    esac
    variable=${variable_of[$name]:-}
    case ${kind_of[$name]:-} in
      flag) printf -v "$variable" true; shift ;;
      value|list)
        (($# >= 2)) || usage_error "$name needs a value"
        if [[ ${kind_of[$name]} == value ]]; then printf -v "$variable" '%s' "$2"; else eval "$variable+=(\"\$2\")"; fi
        shift 2 ;;
      *) usage_error "unknown option $name" ;;
    esac
  done
}

# arch_list VALUE: the architectures an --arch value names, 64 first
# ("32", "64", or "both"); a usage error for anything else.
arch_list() {
  case $1 in
    32|64) echo "$1" ;;
    both|"64 32") echo "64 32" ;;
    *) usage_error "--arch is 32, 64 or both" ;;
  esac
}
