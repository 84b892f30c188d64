#!/usr/bin/env bash
# qvrinfo.exe's command line under Wine, through its real entry: file names
# beyond ASCII given as arguments reach identify, paths keep their
# backslashes, reports have LF line ends, a run on pipes never waits, and
# a pipe that is quiet a while has not ended.
#   test_command_line_windows.sh QVRINFO.exe QVR_MAKE_IMAGE.exe WINE_RUN
set -u
QVR=$(readlink -f "${1:?usage: test_command_line_windows.sh QVRINFO.exe QVR_MAKE_IMAGE.exe WINE_RUN}")
MAKE=$(readlink -f "${2:?usage}")
WINE_RUN=$(readlink -f "${3:?usage}")
# Wine reads the Unix arguments in the locale's character set.
export LC_ALL=C.UTF-8
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- stdout ---" >&2
  cat "$T/out" >&2
  echo "--- stderr ---" >&2
  cat "$T/err" >&2
  exit 1
}

# run STATUS ARGS...: qvrinfo.exe in the test folder, input from nothing,
# bounded, so that a wait for Enter would show as a failure.
run() {
  local expected=$1
  shift
  (cd "$T" && QVR_WINE_TIMEOUT=60 bash "$WINE_RUN" "$QVR" "$@" </dev/null >"$T/out" 2>"$T/err")
  local status=$?
  [ "$status" = "$expected" ] || fail "qvrinfo.exe $* gave status $status, not $expected"
  ! grep -q $'\r' "$T/out" "$T/err" || fail "a carriage return in the output of qvrinfo.exe $*"
}
out_has() { grep -qxF -- "$1" "$T/out" || fail "stdout lacks the line: $1"; }

cd "$T" || exit 1
bash "$WINE_RUN" "$MAKE" made.z64 big-endian 6102 0x101000 intact 1 || fail "qvr_make_image.exe failed"
bash "$WINE_RUN" "$MAKE" plain.v64 byte-swapped 6102 0x101000 intact 2 || fail "qvr_make_image.exe failed"
mkdir "ゲーム" && mv made.z64 "ゲーム/🎮 é.z64"

# As Explorer starts it for dropped files: paths alone, no command.
run 1 'ゲーム\🎮 é.z64' plain.v64
out_has 'File        : ゲーム\🎮 é.z64'
out_has 'File        : plain.v64'
out_has 'Byte order  : byte-swapped'
[ "$(grep -c '^Verdict     : intact$' "$T/out")" = 2 ] || fail "two intact images expected"

run 1 identify --json 'ゲーム\🎮 é.z64'
grep -qF '"file": "\u30b2\u30fc\u30e0\\\ud83c\udfae \u00e9.z64"' "$T/out" || fail "the JSON lacks the file's name"

# A missing file named without a command is still a file (it holds a
# separator and a dot): identify's message, and the other file is read.
run 2 'gone\é.z64' plain.v64
grep -q "^qvrinfo: gone.*é\.z64: no such file or directory$" "$T/err" || fail "unexpected message for a missing file"
out_has 'File        : plain.v64'
# The dialogue through a pipe whose writer pauses before the number: the
# quiet pipe is waited for, not taken for the end of the input.
{ printf '2\nn\n'; sleep 2; printf '586\n\nn\n6\n'; } |
  (cd "$T" && QVR_WINE_TIMEOUT=60 bash "$WINE_RUN" "$QVR" >"$T/out" 2>"$T/err")
status=${PIPESTATUS[1]}
[ "$status" = 0 ] || fail "the paused pipe's dialogue gave status $status, not 0"
out_has 'Release #: 586'
echo "PASS"
