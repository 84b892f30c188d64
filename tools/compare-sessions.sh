#!/usr/bin/env bash
# Runs each session of a list through two builds of the program and
# compares their standard output and standard error byte for byte, and
# their exit statuses. Each session runs twice: its input through a pipe,
# and redirected from a file; each ends where its input ends.
#   compare-sessions.sh LIST REFERENCE -- COMMAND...
# REFERENCE is the program whose output is right (the POSIX build);
# COMMAND runs the other (e.g. tools/wine-run.sh build-windows/qvrinfo.exe).
# A session is one line of LIST: NAME<TAB>INPUT, or NAME<TAB>INPUT<TAB>ARGS
# with ARGS the program's arguments, separated by blanks.
# Prints one line per difference and fails if there was any.
set -uo pipefail
[ $# -ge 4 ] && [ "$3" = -- ] || { echo "usage: $0 LIST REFERENCE -- COMMAND..." >&2; exit 2; }
list=$1 reference=$2
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/qvr-sessions.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Says how two files differ, or nothing when they do not.
differs() { cmp -s "$1" "$2" || cmp "$1" "$2" 2>&1 | head -1 | sed "s|$work/||g"; }

tab=$'\t'
sessions=0 differences=0
while IFS= read -r line || [ -n "$line" ]; do
  case $line in '' | '#'*) continue ;; esac
  # Split by hand: read would merge the two tabs around an empty input.
  name=${line%%"$tab"*} rest=${line#*"$tab"}
  [ "$rest" != "$line" ] || { echo "$name: no tab after the name" >&2; exit 2; }
  input=${rest%%"$tab"*} args=()
  [ "$input" = "$rest" ] || read -ra args <<<"${rest#*"$tab"}"
  sessions=$((sessions + 1))
  # shellcheck disable=SC2059 # the input is a printf format by design
  printf -- "$input" >"$work/in"
  for way in pipe file; do
    # A pipe ends when its writer has written all and gone; cat may find
    # the program gone first, which the status of cat does not matter for.
    if [ $way = pipe ]; then
      cat "$work/in" | timeout 60 "$reference" "${args[@]}" >"$work/want" 2>"$work/want-err"
      want_status=${PIPESTATUS[1]}
      cat "$work/in" | "$@" "${args[@]}" >"$work/got" 2>"$work/got-err"
      got_status=${PIPESTATUS[1]}
    else
      timeout 60 "$reference" "${args[@]}" <"$work/in" >"$work/want" 2>"$work/want-err"
      want_status=$?
      "$@" "${args[@]}" <"$work/in" >"$work/got" 2>"$work/got-err"
      got_status=$?
    fi
    for stream in out err; do
      suffix= label="standard output"
      [ $stream = err ] && suffix=-err label="standard error"
      difference=$(differs "$work/want$suffix" "$work/got$suffix")
      if [ -n "$difference" ]; then
        differences=$((differences + 1))
        echo "$name ($way): $label differs ($difference)"
      fi
    done
    if [ "$want_status" != "$got_status" ]; then
      differences=$((differences + 1))
      echo "$name ($way): status $got_status, expected $want_status"
    fi
  done
done <"$list"
echo "compare-sessions: $sessions sessions, each through a pipe and from a file, $differences differences"
[ "$sessions" -gt 0 ] && [ "$differences" = 0 ]
