#!/usr/bin/env bash
# The Windows steps of CI: installs the cross compiler and Wine (through
# ensure-deps.sh), cross-builds, runs the test suite under Wine, and runs
# the sessions through qvrinfo.exe, piped and from files, comparing each
# transcript and status with the POSIX build's. Everything under Wine shares one fresh
# prefix made for this run and removed after it.
#   tools/windows-ci.sh [BUILD_DIR]     (default build-windows; JOBS=N)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
started=$(date +%s)

bash tools/ensure-deps.sh windows
JOBS=$jobs bash tools/mingw-expat.sh "$build/deps/expat"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DQVR_BUILD_TESTS=ON
cmake --build "$build" -j"$jobs"
# The reference for the sessions: the POSIX program, as make builds it.
make --no-print-directory build JOBS="$jobs"
built=$(date +%s)

# One prefix for every program run here: making one costs seconds, a run
# in it a fraction of one. wine-run.sh makes it on first use.
prefix_dir=$(mktemp -d "${TMPDIR:-/tmp}/qvr-wine-ci.XXXXXX")
export WINEPREFIX=$prefix_dir/prefix
cleanup() {
  for server in /usr/lib/wine/wineserver "$(command -v wineserver || true)"; do
    if [ -n "$server" ] && [ -x "$server" ]; then "$server" -k 2>/dev/null || true; break; fi
  done
  rm -rf "$prefix_dir"
}
trap cleanup EXIT

ctest --test-dir "$build" --output-on-failure
tested=$(date +%s)
# A session takes a second at most; one that hangs fails within a minute.
QVR_WINE_TIMEOUT=${QVR_WINE_TIMEOUT:-60} bash tools/compare-sessions.sh tests/sessions/piped.txt \
  "${BUILD:-build}/qvrinfo" -- tools/wine-run.sh "$build/qvrinfo.exe"
compared=$(date +%s)
echo "windows-ci: build $((built - started)) s, tests under Wine $((tested - built)) s," \
  "sessions $((compared - tested)) s, in all $((compared - started)) s"
