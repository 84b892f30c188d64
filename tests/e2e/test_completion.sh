#!/usr/bin/env bash
# The bash completion: command names, each command's options, the formats
# after find's game name, nothing to offer for release numbers, and every
# command the usage names among the words it completes.
set -u
BIN=$(readlink -f "${1:?usage: test_completion.sh path/to/qvrinfo}")
script="$(dirname "$0")/../../completions/qvrinfo.bash"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$script" ] || fail "no completion script at $script"
# shellcheck source=/dev/null
source "$script"

# The words offered for a command line whose last word is being typed.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _qvrinfo 2>/dev/null
  echo "${COMPREPLY[*]}"
}

check() {
  local want=$1
  shift
  local got
  got=$(offered "$@")
  [ "$got" = "$want" ] || fail "[$*] offered '$got', want '$want'"
}

check "identify show find list scan" qvrinfo ""
check "show" qvrinfo sh
check "--help -h --version -V --json --" qvrinfo -
check "list" qvrinfo --json li
check "list" qvrinfo -- li
check "--json --help --" qvrinfo --json list --
check "pal usa jap" qvrinfo --json find zelda ""
check "--json" qvrinfo identify --j
check "--json --help --" qvrinfo list --
check "--json --help --" qvrinfo show 586 --
check "pal usa jap" qvrinfo find "resident evil 2" ""
check "usa" qvrinfo find --json zelda u
check "jap" qvrinfo find -- -x j
check "" qvrinfo find ""
check "" qvrinfo find zelda pal ""
check "" qvrinfo show ""
check "" qvrinfo identify -- --j
check "--json --jobs" qvrinfo scan --j
check "--rename" qvrinfo scan ~/roms --r
check "--dat" qvrinfo identify --d
check "--verify" qvrinfo identify a.z64 --v
check "--dat" qvrinfo scan --d
check "--fixdat" qvrinfo scan --dat system.dat --f
check "--no-cache" qvrinfo scan ~/roms --n
check "--no-cache" qvrinfo identify --n

# Every command of the usage text is completed.
commands=$("$BIN" --help | sed -n 's/^ *or: *qvrinfo \([a-z]*\) .*/\1/p')
[ -n "$commands" ] || fail "no commands found in the usage text"
for command in $commands; do
  case " $(offered qvrinfo "")" in
    *" $command"*) ;;
    *) fail "the completion does not offer $command" ;;
  esac
  [ -n "$(offered qvrinfo "$command" --)" ] || fail "the completion offers no options for $command"
done
echo "PASS"
