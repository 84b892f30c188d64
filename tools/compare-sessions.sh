#!/usr/bin/env bash
# Runs each piped session of a list through two builds of the program and
# compares their transcripts byte for byte, and their exit statuses.
#   compare-sessions.sh LIST REFERENCE -- COMMAND...
# REFERENCE is the program whose output is right (the POSIX build);
# COMMAND runs the other (e.g. tools/wine-run.sh build-windows/qvrinfo.exe).
# Prints one line per difference and fails if there was any.
set -uo pipefail
[ $# -ge 4 ] && [ "$3" = -- ] || { echo "usage: $0 LIST REFERENCE -- COMMAND..." >&2; exit 2; }
list=$1 reference=$2
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/qvr-sessions.XXXXXX")
trap 'rm -rf "$work"' EXIT

sessions=0 differences=0
while IFS=$'\t' read -r name input || [ -n "$name" ]; do
  case $name in '' | '#'*) continue ;; esac
  sessions=$((sessions + 1))
  # shellcheck disable=SC2059 # the input is a printf format by design
  printf -- "$input" >"$work/in"
  timeout 60 "$reference" <"$work/in" >"$work/want" 2>/dev/null
  want_status=$?
  "$@" <"$work/in" >"$work/got" 2>/dev/null
  got_status=$?
  if ! cmp -s "$work/want" "$work/got"; then
    differences=$((differences + 1))
    echo "$name: transcripts differ ($(cmp "$work/want" "$work/got" 2>&1 | head -1))"
  fi
  if [ "$want_status" != "$got_status" ]; then
    differences=$((differences + 1))
    echo "$name: status $got_status, expected $want_status"
  fi
done <"$list"
echo "compare-sessions: $sessions sessions, $differences differences"
[ "$sessions" -gt 0 ] && [ "$differences" = 0 ]
