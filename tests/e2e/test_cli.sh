#!/usr/bin/env bash
# The command line on the built binary, as a new user would try it: images
# made by qvr_make_image, real zip files made by the zip command, standard
# input from a pipe, a FIFO, a device, a directory, missing and unreadable
# files, control bytes in names and titles, and the statuses.
set -u
QVR=$(readlink -f "${1:?usage: test_cli.sh path/to/qvrinfo path/to/qvr_make_image}")
MAKE=$(readlink -f "${2:?usage: test_cli.sh path/to/qvrinfo path/to/qvr_make_image}")
T=$(mktemp -d)
trap 'chmod -R u+rwx "$T" 2>/dev/null; rm -rf "$T"' EXIT
command -v zip >/dev/null || { echo "SKIP: no zip command"; exit 77; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- stdout ---" >&2
  cat "$T/out" >&2
  echo "--- stderr ---" >&2
  cat "$T/err" >&2
  exit 1
}

# run STATUS ARGS...: runs the program in an empty folder of its own, with
# a bound, and checks its status and that it wrote no file.
run() {
  local expected=$1
  shift
  mkdir -p "$T/cwd"
  (cd "$T/cwd" && timeout 20 "$QVR" "$@" >"$T/out" 2>"$T/err")
  local status=$?
  [ "$status" = "$expected" ] || fail "qvrinfo $* gave status $status, not $expected"
  [ -z "$(ls -A "$T/cwd")" ] || fail "qvrinfo $* wrote a file"
}
out_has() { grep -qxF -- "$1" "$T/out" || fail "stdout lacks the line: $1"; }
out_lacks() { ! grep -qF -- "$1" "$T/out" || fail "stdout has: $1"; }
err_is() { [ "$(cat "$T/err")" = "$1" ] || fail "stderr is not: $1"; }
no_escape() { ! grep -q $'\x1b' "$T/out" "$T/err" || fail "an ESC byte reached the output"; }

cd "$T" || exit 1
"$MAKE" a.z64 big-endian 6102 0x101000 intact 1 || fail "qvr_make_image failed"
"$MAKE" re2.v64 byte-swapped 6102 0x101000 9B500E8E,E90550B3 2 || fail "qvr_make_image failed"
"$MAKE" little.n64 little-endian 6105 0x101000 intact 3 || fail "qvr_make_image failed"
"$MAKE" short.z64 big-endian 6102 0x2000 intact 4 || fail "qvr_make_image failed"
"$MAKE" title.z64 big-endian 6102 0x101000 intact 5 $'T\e[2JX' || fail "qvr_make_image failed"
zip -q nil-re2p.zip re2.v64
cp nil-re2p.zip "my game.zip"
zip -q -0 stored.zip a.z64
zip -q -9 both.zip a.z64 little.n64

# The dialogue is still there without arguments.
printf '6\n' | timeout 20 "$QVR" >"$T/out" 2>"$T/err" || fail "the dialogue did not end by its Exit"
grep -q "QVR (ROM) Info Tool" "$T/out" || fail "no main screen without arguments"

run 0 --help
grep -q "^Usage: qvrinfo" "$T/out" || fail "no usage"
run 0 --version
[ "$(cat "$T/out")" = "qvrinfo 1.1.0" ] || fail "wrong version"
run 2 frobnicate
err_is "qvrinfo: unknown command 'frobnicate'
Try 'qvrinfo --help'."
run 0 show 586
out_has "Name     : Resident Evil 2 [PAL]"
run 1 show 586 1
out_has "No Info Found!"
run 0 find "resident evil 2" pal
out_has "Zipname  : nil-re2p.zip"
run 0 list
out_has "586  Resident Evil 2 [PAL]                            nil-re2p.zip"

# Images, plain and in real archives.
run 1 identify "$T/a.z64"
out_has "Verdict     : intact"
out_has "Release     : not in the catalogue"
run 1 identify "$T/little.n64"
out_has "Byte order  : little-endian"
out_has "Boot chip   : 6105"
run 1 identify "$T/stored.zip" "$T/both.zip"
[ "$(grep -c "^Verdict     : intact$" "$T/out")" = 3 ] || fail "three intact images expected"
out_has "Member      : little.n64"
run 1 identify "$T/my game.zip"
out_has "Renamed     : released as nil-re2p.zip"
out_has "Verdict     : modified"
out_has "Name     : Resident Evil 2 [PAL]"
run 1 identify "$T/nil-re2p.zip"
out_lacks "Renamed"
run 1 identify "$T/short.z64"
out_has "Verdict     : cannot be checked: shorter than 1052672 bytes"
err_is "" # an image that cannot be checked is no file that cannot be read

# Files dropped on the program: no command, the files alone.
run 1 "$T/a.z64"
out_has "Verdict     : intact"

# Standard input from a pipe, and a FIFO, read as streams.
(cd "$T/cwd" && cat "$T/a.z64" | timeout 20 "$QVR" identify - >"$T/out" 2>"$T/err")
[ $? = 1 ] || fail "identify - from a pipe"
out_has "File        : -"
out_has "Verdict     : intact"
# "-" alone, without a command, is standard input too.
(cd "$T/cwd" && cat "$T/a.z64" | timeout 20 "$QVR" - >"$T/out" 2>"$T/err")
[ $? = 1 ] || fail "- without a command"
out_has "File        : -"
(cd "$T/cwd" && cat "$T/my game.zip" | timeout 20 "$QVR" identify - >"$T/out" 2>"$T/err")
out_has "Verdict     : modified"
out_lacks "Renamed"
mkfifo "$T/fifo"
cat "$T/both.zip" >"$T/fifo" &
run 1 identify "$T/fifo"
wait
[ "$(grep -c "^Verdict     : intact$" "$T/out")" = 2 ] || fail "two images through the FIFO expected"

# Bad inputs: each named on its own line, the next file still read.
mkdir "$T/folder.zip"
: >"$T/empty.z64"
run 2 identify /dev/zero "$T/folder.zip" "$T/missing.z64" "$T/empty.z64" "$T/a.z64"
err_is "qvrinfo: /dev/zero: not a cartridge image or zip archive
qvrinfo: $T/folder.zip: is a directory
qvrinfo: $T/missing.z64: no such file or directory
qvrinfo: $T/empty.z64: empty file"
out_has "Verdict     : intact"
if [ "$(id -u)" = 0 ]; then
  echo "SKIP: the unreadable file (root reads every file)"
else
  cp a.z64 locked.z64
  chmod 000 locked.z64
  run 2 identify "$T/locked.z64"
  err_is "qvrinfo: $T/locked.z64: permission denied"
fi

# Control bytes in a file name and in a title never reach the terminal.
cp a.z64 $'name\e]0;x\a.z64'
run 2 identify "$T/"$'name\e]0;x\a.z64' "$T/title.z64" $'gone\e[31m'
no_escape
out_has "File        : $T/name\\x1B]0;x\\x07.z64"
out_has 'Title       : T\x1B[2JX'
err_is "qvrinfo: gone\\x1B[31m: no such file or directory"
run 2 identify --json "$T/"$'name\e]0;x\a.z64' "$T/title.z64" $'gone\e[31m'
no_escape
[ -s "$T/err" ] && fail "stderr in JSON mode"
if command -v python3 >/dev/null; then
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert len(d) == 3 and d[2]["error"] == "no such file or directory"' \
    "$T/out" || fail "not the JSON document expected"
fi
echo "PASS"
