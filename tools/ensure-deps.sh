#!/usr/bin/env bash
# Makes sure the tools the build needs are here. On a Debian machine where we
# are root, what is missing is installed through apt; elsewhere we say what
# is missing and stop.
#   ensure-deps.sh build   - compiler and CMake
#   ensure-deps.sh test    - those, GoogleTest and tmux
#   ensure-deps.sh lint    - those, clang-format, clang-tidy and cppcheck
set -euo pipefail
mode=${1:-build}

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
if [ "$mode" = test ]; then
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  command -v tmux >/dev/null 2>&1 || missing+=(tmux)
fi
if [ "$mode" = lint ]; then
  command -v clang-format >/dev/null 2>&1 || missing+=(clang-format)
  command -v clang-tidy >/dev/null 2>&1 || missing+=(clang-tidy)
  command -v cppcheck >/dev/null 2>&1 || missing+=(cppcheck)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
  exit 0
fi
echo "Missing: ${missing[*]}" >&2
echo "Install them (on Debian: apt-get install ${missing[*]}) and run this again." >&2
exit 1
