#!/usr/bin/env bash
# The benchmark's tools besides the build's: a C compiler, Python 3, and
# valgrind and strace for the instruction and write-call counts. On a Debian
# machine where we are root, what is missing is installed through apt;
# elsewhere the missing ones are named, and the driver leaves out what
# needs them.
set -euo pipefail

missing=()
command -v cc >/dev/null 2>&1 || missing+=(gcc)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
command -v valgrind >/dev/null 2>&1 || missing+=(valgrind)
command -v strace >/dev/null 2>&1 || missing+=(strace)
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
  exit 0
fi
echo "Missing: ${missing[*]} (on Debian: apt-get install ${missing[*]})" >&2
command -v cc >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1 || exit 1
