#!/usr/bin/env bash
# Makes sure the tools the build needs are here. On a Debian machine where we
# are root, what is missing is installed through apt; elsewhere we say what
# is missing and stop.
#   ensure-deps.sh build   - compiler, CMake, zlib, OpenSSL's libcrypto,
#                            expat, nlohmann-json, and SQLite built from
#                            Debian's source package (tools/build-sqlite.sh)
#   ensure-deps.sh test    - those, GoogleTest, tmux, zip, groff, man and lintian
#   ensure-deps.sh lint    - those, clang, clang-format, clang-tidy, cppcheck,
#                            and the mingw-w64 cross compiler with its zlib
#                            and GoogleTest's sources, for the Win32 files
#                            (and dpkg-dev, for expat's source: see windows)
#   ensure-deps.sh fuzz    - those, clang and its libFuzzer and sanitizer runtime
#   ensure-deps.sh table   - Python 3 and the Unicode data for the width table
#   ensure-deps.sh bench   - those, a C compiler, Python 3, zip, OpenSSL's
#                            libcrypto (the verifying reference), valgrind,
#                            strace and GNU time; without the last three
#                            the benchmarks leave out the rows that need them
#   ensure-deps.sh windows - those, the mingw-w64 cross compiler (posix
#                            threads), zlib and GoogleTest's sources for
#                            it, Wine to run what it builds, groff for
#                            the manual in the ZIP, and dpkg-dev, with which
#                            tools/mingw-expat.sh fetches expat's source; with
#                            lint too, SQLite built for mingw-w64
set -euo pipefail
mode=${1:-build}

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
[ -f /usr/include/openssl/sha.h ] || missing+=(libssl-dev)
[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
[ -f /usr/include/expat.h ] || missing+=(libexpat1-dev)
if [ "$mode" = test ]; then
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  command -v tmux >/dev/null 2>&1 || missing+=(tmux)
  command -v groff >/dev/null 2>&1 || missing+=(groff)
  command -v man >/dev/null 2>&1 || missing+=(man-db)
  command -v lintian >/dev/null 2>&1 || missing+=(lintian)
  command -v zip >/dev/null 2>&1 || missing+=(zip)
fi
if [ "$mode" = bench ]; then
  command -v cc >/dev/null 2>&1 || missing+=(gcc)
  command -v python3 >/dev/null 2>&1 || missing+=(python3)
  command -v valgrind >/dev/null 2>&1 || missing+=(valgrind)
  command -v strace >/dev/null 2>&1 || missing+=(strace)
  command -v zip >/dev/null 2>&1 || missing+=(zip)
  [ -f /usr/include/openssl/evp.h ] || missing+=(libssl-dev)
  [ -x /usr/bin/time ] || missing+=(time)
fi
if [ "$mode" = lint ] || [ "$mode" = fuzz ]; then
  command -v clang++ >/dev/null 2>&1 || missing+=(clang)
fi
if [ "$mode" = fuzz ]; then
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing+=(libclang-rt-dev)
fi
if [ "$mode" = table ]; then
  command -v python3 >/dev/null 2>&1 || missing+=(python3)
  [ -f /usr/share/unicode/DerivedAge.txt ] || missing+=(unicode-data)
fi
if [ "$mode" = lint ]; then
  command -v clang-format >/dev/null 2>&1 || missing+=(clang-format)
  command -v clang-tidy >/dev/null 2>&1 || missing+=(clang-tidy)
  command -v cppcheck >/dev/null 2>&1 || missing+=(cppcheck)
  command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)
  [ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || missing+=(libz-mingw-w64-dev)
  [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
  command -v dpkg-source >/dev/null 2>&1 || missing+=(dpkg-dev)
fi
if [ "$mode" = windows ]; then
  command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)
  [ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || missing+=(libz-mingw-w64-dev)
  [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
  command -v wine >/dev/null 2>&1 || missing+=(wine)
  [ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null 2>&1 || missing+=(wine64)
  command -v groff >/dev/null 2>&1 || missing+=(groff-base)
  command -v dpkg-source >/dev/null 2>&1 || missing+=(dpkg-dev)
fi
# SQLite is built from Debian's source package, once, after the compilers
# are here: for the program, and for the cross build (no mingw-w64 package).
build_sqlite() {
  bash "$(dirname "$0")/build-sqlite.sh" native
  if [ "$mode" = windows ] || [ "$mode" = lint ]; then
    bash "$(dirname "$0")/build-sqlite.sh" windows
  fi
}
[ ${#missing[@]} -eq 0 ] && { build_sqlite; exit 0; }

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
  build_sqlite
  exit 0
fi
echo "Missing: ${missing[*]}" >&2
echo "Install them (on Debian: apt-get install ${missing[*]}) and run this again." >&2
if [ "$mode" = bench ]; then
  # valgrind and strace only add rows; the rest is needed.
  command -v cc >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1 && command -v zip >/dev/null 2>&1 &&
    [ -f /usr/include/openssl/evp.h ] && command -v cmake >/dev/null 2>&1 && command -v g++ >/dev/null 2>&1 && exit 0
fi
exit 1
