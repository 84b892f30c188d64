#!/usr/bin/env bash
# SQLite for the program, built from Debian's own source package (apt-get
# source sqlite3) into a static library, and installed where the build
# looks (cmake/QvrSqlite.cmake):
#   tools/build-sqlite.sh native    build-deps/sqlite-native, with the host's compiler
#   tools/build-sqlite.sh windows   build-deps/sqlite-mingw, with the cross toolchain
#                                   (cmake/mingw-w64-x86_64.cmake)
# Debian has no mingw-w64 package of SQLite; and its libsqlite3.a is built
# to load extensions with dlopen, which a static binary cannot do safely
# (the linker warns of it). Both builds here leave extension loading out.
# Needs root on a fresh machine: it adds the source twin of Debian's package
# entry to apt's sources when there is none, and installs what the build of
# the amalgamation needs (dpkg-dev to unpack, tcl to generate it).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-native}
case $target in
  native) prefix=build-deps/sqlite-native toolchain_args=() ;;
  windows) prefix=build-deps/sqlite-mingw toolchain_args=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake") ;;
  *) echo "usage: $0 native|windows" >&2; exit 2 ;;
esac
# How the library is compiled; a library built with other options is built again.
#   SQLITE_THREADSAFE=1           threads serialised by the library
#   SQLITE_OMIT_LOAD_EXTENSION=1  no extension DLLs loaded at run time
#   SQLITE_DQS=0                  a double-quoted string is a name, never a string
#   SQLITE_DEFAULT_MEMSTATUS=0    no global lock around every allocation for statistics nobody reads
#   USE_PREAD=1                   one pread per page rather than lseek and read (ignored on Windows)
#   HAVE_USLEEP=1                 a busy scan waits for another in milliseconds, not whole seconds
options="SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION=1 SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0 USE_PREAD=1 HAVE_USLEEP=1"
if [ -f "$prefix/lib/libsqlite3.a" ] && [ -f "$prefix/include/sqlite3.h" ] &&
  [ "$(cat "$prefix/options" 2>/dev/null)" = "$options" ]; then
  exit 0
fi
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$(dirname "$prefix")/sqlite-source-$target

have_source_entry() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}

if ! command -v dpkg-source >/dev/null 2>&1 || ! command -v tclsh >/dev/null 2>&1 || ! have_source_entry; then
  if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "build-sqlite: needs root on Debian to fetch SQLite's source package" >&2
    exit 1
  fi
  sources=/etc/apt/sources.list.d/debian.sources
  if ! have_source_entry; then
    if [ ! -f "$sources" ]; then
      echo "build-sqlite: no deb-src entry and no $sources to copy one from" >&2
      exit 1
    fi
    # The first entry (the main archive) again, as a source entry.
    printf '\n' >>"$sources"
    awk 'BEGIN { RS = ""; ORS = "\n\n" } NR == 1 { sub(/Types: deb/, "Types: deb-src"); print; exit }' \
      "$sources" >>"$sources.new-entry"
    cat "$sources.new-entry" >>"$sources"
    rm -f "$sources.new-entry"
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq dpkg-dev tcl >/dev/null
fi

rm -rf "$work" && mkdir -p "$work"
(cd "$work" && apt-get source -qq sqlite3 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
if [ -z "$source_dir" ]; then
  echo "build-sqlite: apt-get source sqlite3 gave no source tree" >&2
  exit 1
fi

# The amalgamation (one sqlite3.c) is generated on the host, where tclsh runs.
(cd "$source_dir" && ./configure --disable-tcl >/dev/null && make -s sqlite3.c sqlite3.h >/dev/null)

# Compiled for the target, as a static library.
mkdir -p "$work/static"
cp "$source_dir/sqlite3.c" "$source_dir/sqlite3.h" "$source_dir/sqlite3ext.h" "$work/static/"
cat >"$work/static/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(sqlite3_static C)
add_library(sqlite3 STATIC sqlite3.c)
target_compile_definitions(sqlite3 PRIVATE $options)
install(TARGETS sqlite3 ARCHIVE DESTINATION lib)
install(FILES sqlite3.h sqlite3ext.h DESTINATION include)
CMAKE
cmake -S "$work/static" -B "$work/static-build" "${toolchain_args[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work/static-build" -j"${JOBS:-4}" >/dev/null
cmake --install "$work/static-build" >/dev/null
printf '%s\n' "$options" >"$prefix/options"
rm -rf "$work"
echo "build-sqlite: $(sed -n 's/^#define SQLITE_VERSION  *"\(.*\)"/\1/p' "$prefix/include/sqlite3.h") in $prefix"
