#!/usr/bin/env bash
# Builds expat, the XML reader of catalogue files, as a static library for
# the Windows cross build: Debian packages no mingw-w64 expat, so its own
# source package is fetched (apt-get source) and built with the same
# toolchain as the program, then installed to PREFIX, where the cross
# build looks (cmake/MingwExpat.cmake).
#   tools/mingw-expat.sh PREFIX      (e.g. build-windows/deps/expat)
# Does nothing when PREFIX already holds the library. Fetching the source
# needs a deb-src entry for the machine's Debian archive: as root, one is
# added beside the existing binary entry when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:?usage: tools/mingw-expat.sh PREFIX}
[ -f "$prefix/lib/libexpat.a" ] && [ -f "$prefix/include/expat.h" ] && exit 0

mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
cache=$prefix/../expat-source
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
sources=/etc/apt/sources.list.d/debian.sources

has_deb_src() {
  grep -Eqs '^Types:.*deb-src' "$sources" || grep -Eqs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list
}

# A deb-src twin of the first stanza (the main archive), so that apt-get
# source finds the same release the binary packages come from. Engineers
# and CI share the machine: the edit is made under a lock, once.
add_deb_src() {
  if [ "$(id -u)" != 0 ]; then
    echo "tools/mingw-expat.sh: apt-get source needs a deb-src entry in $sources; run this as root once" >&2
    exit 1
  fi
  (
    flock 9
    if ! has_deb_src; then
      awk 'BEGIN { RS = ""; ORS = "\n\n" } NR == 1 { sub(/^Types: deb/, "Types: deb-src"); print; exit }' \
        "$sources" >"$sources.deb-src.tmp"
      { printf '\n'; cat "$sources.deb-src.tmp"; } >>"$sources"
      rm -f "$sources.deb-src.tmp"
    fi
  ) 9>/var/lock/qvr-apt-sources.lock
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

tree=$(find "$cache" -mindepth 1 -maxdepth 1 -type d -name 'expat-*' | sort | tail -1)
if [ -z "$tree" ]; then
  command -v dpkg-source >/dev/null 2>&1 || {
    if [ "$(id -u)" = 0 ]; then DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dpkg-dev >/dev/null
    else echo "tools/mingw-expat.sh: needs dpkg-source (apt-get install dpkg-dev)" >&2; exit 1; fi
  }
  has_deb_src || add_deb_src
  (cd "$cache" && apt-get source -qq expat >/dev/null 2>&1) || {
    [ "$(id -u)" = 0 ] && DEBIAN_FRONTEND=noninteractive apt-get update -qq
    (cd "$cache" && apt-get source -qq expat >/dev/null)
  }
  tree=$(find "$cache" -mindepth 1 -maxdepth 1 -type d -name 'expat-*' | sort | tail -1)
fi
[ -n "$tree" ] || { echo "tools/mingw-expat.sh: apt-get source expat gave no source tree" >&2; exit 1; }
# Debian's tree keeps the library's CMake project in expat/ (upstream's
# layout) or at its top.
project=$tree
[ -f "$project/CMakeLists.txt" ] || project=$tree/expat

cmake -S "$project" -B "$cache/build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DEXPAT_SHARED_LIBS=OFF \
  -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
  -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_MSVC_STATIC_CRT=OFF >/dev/null
# Debian's security patches test "XML_DTD == 1", as its autotools build
# defines it; the CMake build defines the switches empty.
sed -i -E 's/^#define (XML_DTD|XML_NS)$/#define \1 1/' "$cache/build/expat_config.h"
cmake --build "$cache/build" -j"${JOBS:-4}" >/dev/null
cmake --install "$cache/build" >/dev/null
echo "expat for mingw-w64 installed in $prefix"
