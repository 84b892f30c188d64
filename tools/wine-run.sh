#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, headless:
#   wine-run.sh PROGRAM.exe [ARGS...]
# Standard input and output are passed through untouched, so a piped run
# sees exactly the bytes the program wrote; Wine's own messages are kept
# off standard error. The program's exit status is this script's.
# WINEPREFIX set: that prefix is used (made first if missing) and kept, so
# a run of many programs pays for one prefix. Unset: a fresh prefix in a
# temporary directory, removed afterwards.
# QVR_WINE_TIMEOUT (seconds, default 300) bounds the run; past it the
# status is 124, as timeout(1) gives.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM.exe [ARGS...]" >&2; exit 2; }

wine=
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then wine=$candidate; break; fi
done
[ -n "$wine" ] || { echo "$0: Wine is not installed (on Debian: apt-get install wine wine64)" >&2; exit 2; }
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

export WINEDEBUG=-all
# No Mono or Gecko: console programs need neither, and their installers
# would ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINELOADER=$wine
unset DISPLAY WAYLAND_DISPLAY

fresh_dir=
if [ -z "${WINEPREFIX:-}" ]; then
  fresh_dir=$(mktemp -d "${TMPDIR:-/tmp}/qvr-wine.XXXXXX")
  export WINEPREFIX=$fresh_dir/prefix
fi
cleanup() {
  if [ -n "$fresh_dir" ]; then
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$fresh_dir"
  fi
}
trap cleanup EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  log=$(dirname "$WINEPREFIX")/wineboot.log
  mkdir -p "$(dirname "$WINEPREFIX")"
  if ! timeout 300 "$wine" wineboot --init >"$log" 2>&1; then
    echo "$0: making the Wine prefix $WINEPREFIX failed:" >&2
    cat "$log" >&2
    exit 2
  fi
fi

# On a terminal the program must stay in the terminal's foreground process
# group, or it cannot read its keys: timeout then leaves it in its own.
foreground=()
[ -t 0 ] && foreground=(--foreground)
status=0
timeout "${foreground[@]}" --kill-after=10 "${QVR_WINE_TIMEOUT:-300}" "$wine" "$@" || status=$?
exit "$status"
