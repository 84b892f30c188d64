#!/usr/bin/env bash
# A start that cannot set up its signal handling fails loudly: a message on
# standard error, status 2, nothing on standard output, and no handlers
# that would have lost SIGTERM at the first prompt.
set -u
BIN=$(readlink -f "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# With only the three standard descriptors allowed, the signal pipe cannot be made.
timeout 5 bash -c 'ulimit -n 3 && exec "$0"' "$BIN" </dev/null >"$dir/out" 2>"$dir/err"
rc=$?
# A dynamically linked build (the sanitizers') cannot even load its
# libraries with so few descriptors; the static build is the one to check.
if [ "$rc" = 127 ] && grep -q 'error while loading shared libraries' "$dir/err"; then
  echo "skipped: a dynamically linked binary cannot start with three descriptors"
  exit 0
fi
[ "$rc" = 2 ] || fail "status $rc, expected 2"
[ ! -s "$dir/out" ] || fail "wrote to standard output: $(cat -A "$dir/out" | head -3)"
grep -q '^qvrinfo: cannot set up signal handling: ' "$dir/err" || fail "message: $(cat "$dir/err")"

# The same start with descriptors to spare runs normally.
printf '6\n' | timeout 5 "$BIN" >"$dir/out" 2>"$dir/err"
rc=$?
[ "$rc" = 0 ] || fail "normal start gave status $rc"
[ ! -s "$dir/err" ] || fail "normal start wrote to standard error: $(cat "$dir/err")"
echo "ok"
