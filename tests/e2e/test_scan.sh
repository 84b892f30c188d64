#!/usr/bin/env bash
# The scan command over a collection made here with the zip command and
# qvr_make_image: the report and the JSON against what the files hold, the
# same output whatever the jobs, --rename and what it must never touch, and
# the progress line on a terminal, wide or narrow, but not through a pipe.
# The large trees are in test_scan_trees.sh.
source "$(dirname "$0")/lib.sh" "$1"
e2e_need_make_image
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

W=$E2E_DIR/work
C=$E2E_DIR/collection
mkdir -p "$W" "$C/a" "$C/b" "$C/c"
# image NAME ORDER SIZE PAIR SEED: a test image in the work folder.
image() { "$MAKE_IMAGE" "$W/$1" "$2" 6102 "$3" "$4" "$5" || fail "qvr_make_image $1"; }
# zipped ARCHIVE MEMBER [zip options]: the member from the work folder.
zipped() {
  local archive=$1 member=$2
  shift 2
  (cd "$W" && zip -q "$@" "$archive" "$member") || fail "zip $archive"
}

# Releases 572 (twice, once renamed), 573, 574 (too short), 578 (renamed,
# stored) and 580 (renamed, its name taken by a dangling link); all carry
# their release's header pair, so all are modified: an intact catalogue
# image needs the real game.
image nj2k.z64 big-endian 0x101000 B6D0CAA0,E3F493C8 1
image nba.z64 big-endian 0x101000 B6D0CAA0,E3F493C8 2
image bugs.v64 byte-swapped 0x101000 8F12C096,45DC17E1 3
image edge.z64 big-endian 0x2000 931AEF3F,EF196B90 4
image robot.n64 little-endian 0x101000 272B690F,AD0A7A77 5
image dracula.z64 big-endian 0x101000 A5533106,B9F25E5B 6
image homebrew.z64 big-endian 0x101000 intact 7
image demo.z64 byte-swapped 0x101000 intact 8
zipped "$C/a/Nil-nj2k.zip" nj2k.z64
zipped "$C/a/nba copy.zip" nba.z64
cp "$W/bugs.v64" "$C/b/bugs.v64"
cp "$W/edge.z64" "$C/b/edge-short.z64"
zipped "$C/b/robot.zip" robot.n64 -0
zipped "$C/c/dracula.zip" dracula.z64
ln -s nowhere "$C/c/Mnc-admg.zip"
cp "$W/homebrew.z64" "$C/c/homebrew.z64"
zipped "$C/c/demo.zip" demo.z64
zipped "$W/whole.zip" homebrew.z64
head -c 300000 "$W/whole.zip" >"$C/c/broken.zip" # cut: no directory
ln -s .. "$C/c/loop"
mkfifo "$C/c/pipe"
ESC_NAME=$'esc\e[31m.z64'
cp "$W/homebrew.z64" "$C/$ESC_NAME"
echo "Not an image." >"$C/readme.txt"
: >"$C/empty"
mkdir "$C/empty folder"
LOCKED=0
if [ "$(id -u)" = 0 ]; then
  echo "SKIP: running as root, where permission cannot be taken away: no unreadable file in the collection"
else
  cp "$W/homebrew.z64" "$C/c/locked.z64"
  chmod 000 "$C/c/locked.z64"
  LOCKED=1
fi

scan() { timeout 60 "$QVR_BIN" scan "$@"; }

# --- The text report ---------------------------------------------------
scan --jobs 3 "$C" >"$E2E_DIR/out" 2>"$E2E_DIR/err"
rc=$?
[ $rc = 2 ] || fail "status $rc, expected 2 (the damaged archive)"
[ -s "$E2E_DIR/err" ] && fail "standard error not empty: $(cat -A "$E2E_DIR/err")"
section() { awk -v title="$1" 'index($0, title) == 1 { on = 1 } on && $0 == "" { exit } on' "$E2E_DIR/out"; }
expect_section() {
  local got
  got=$(section "$1")
  [ "$got" = "$2" ] || {
    diff <(echo "$2") <(echo "$got") >&2
    fail "section '$1' differs"
  }
}
expect_section "Releases had" "Releases had (5):
   572  NBA Jam 2000 [PAL]
        modified           $C/a/Nil-nj2k.zip (nj2k.z64)
        modified           $C/a/nba copy.zip (nba.z64)
   573  A Bugs Life [PAL]
        modified           $C/b/bugs.v64
   574  Knife Edge: Nose Gunner [JAP]
        cannot be checked  $C/b/edge-short.z64
   578  Robot Ponkottsu 64: Caramel of the 7 Seas [JAP]
        modified           $C/b/robot.zip (robot.n64)
   580  Akumajou Dracula Mokushiroku Gaiden [JAP]
        modified           $C/c/dracula.zip (dracula.z64)"
[ "$(section "Missing releases" | wc -l)" = 49 ] || fail "not 48 missing releases"
section "Missing releases" | head -1 | grep -qx 'Missing releases (48):' || fail "missing heading"
section "Missing releases" | grep -qE '^ +(572|573|574|578|580)  ' && fail "a release had is listed as missing"
expect_section "Renamed archives" "Renamed archives (3):
  $C/a/nba copy.zip  released as Nil-nj2k.zip
  $C/b/robot.zip  released as Mnc-rp64.zip
  $C/c/dracula.zip  released as Mnc-admg.zip"
expect_section "Images not in the catalogue" "Images not in the catalogue (3):
  intact             $C/c/demo.zip (demo.z64)
  intact             $C/c/homebrew.z64
  intact             $C/esc\\x1B[31m.z64"
if [ $LOCKED = 1 ]; then
  expect_section "Files that could not be read" "Files that could not be read (2):
  $C/c/broken.zip: damaged archive: truncated
  $C/c/locked.z64: permission denied"
  files=13 errors=2
else
  expect_section "Files that could not be read" "Files that could not be read (1):
  $C/c/broken.zip: damaged archive: truncated"
  files=12 errors=1
fi
want_summary="Summary: files $files, images 9, have 5, intact 0, missing 48,
         duplicates 1, renamed 3, modified 5, unknown 3, errors $errors"
[ "$(tail -2 "$E2E_DIR/out")" = "$want_summary" ] || fail "summary: $(tail -2 "$E2E_DIR/out")"
grep -q $'\e' "$E2E_DIR/out" && fail "an escape byte reached the report"

# --- The same output whatever the number of jobs ------------------------
for format in "" --json; do
  scan --jobs 1 $format "$C" >"$E2E_DIR/one" 2>/dev/null
  scan --jobs 8 $format "$C" >"$E2E_DIR/eight" 2>/dev/null
  cmp -s "$E2E_DIR/one" "$E2E_DIR/eight" || fail "--jobs 1 and --jobs 8 differ ${format:-in text}"
done
cmp -s "$E2E_DIR/one" <(scan --json "$C" 2>/dev/null) || fail "the default jobs differ from --jobs 1"

# --- The JSON object ----------------------------------------------------
scan --json "$C" >"$E2E_DIR/json" 2>/dev/null
[ $? = 2 ] || fail "JSON status"
python3 - "$E2E_DIR/json" "$C" "$files" "$errors" <<'PY' || fail "JSON differs from the collection"
import json, sys
path, root, files, errors = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
doc = json.load(open(path))
assert set(doc) == {"summary", "releases", "unknown", "errors", "renames"}, doc.keys()
assert doc["summary"] == {"files": files, "images": 9, "have": 5, "intact": 0, "missing": 48, "duplicates": 1,
                          "renamed": 3, "modified": 5, "unknown": 3, "errors": errors}, doc["summary"]
releases = doc["releases"]
assert len(releases) == 53
assert all(set(r) == {"number", "name", "zipname", "found"} for r in releases)
had = {r["number"]: [(f["file"][len(root):], f["member"], f["intact"], f["renamed"]) for f in r["found"]]
       for r in releases if r["found"]}
assert had == {
    572: [("/a/Nil-nj2k.zip", "nj2k.z64", False, False), ("/a/nba copy.zip", "nba.z64", False, True)],
    573: [("/b/bugs.v64", None, False, None)],
    574: [("/b/edge-short.z64", None, None, None)],
    578: [("/b/robot.zip", "robot.n64", False, True)],
    580: [("/c/dracula.zip", "dracula.z64", False, True)],
}, had
bugs = releases[1]["found"][0]
assert bugs["byte_order"] == "byte-swapped" and bugs["release"]["number"] == 573, bugs
assert bugs["header_crc"] == ["8F12C096", "45DC17E1"], bugs
image_keys = {"file", "member", "renamed", "error", "byte_order", "order_by_boot_code", "size", "title", "game_code", "version", "header_crc",
              "cic", "computed_crc", "intact", "release"}
assert set(bugs) == image_keys, set(bugs)
assert [(u["file"][len(root):], u["member"]) for u in doc["unknown"]] == [
    ("/c/demo.zip", "demo.z64"), ("/c/homebrew.z64", None), ("/esc\x1b[31m.z64", None)], doc["unknown"]
assert all(set(u) == image_keys and u["intact"] is True for u in doc["unknown"])
want_errors = [{"file": root + "/c/broken.zip", "member": None, "error": "damaged archive: truncated"}]
if errors == 2:
    want_errors.append({"file": root + "/c/locked.z64", "member": None, "error": "permission denied"})
assert doc["errors"] == want_errors, doc["errors"]
assert doc["renames"] == []
PY

# --- Nothing written without --rename; with it, only the renames --------
checksums() { (cd "$C" && find . -type f ! -name robot.zip ! -name Mnc-rp64.zip -print0 | sort -z |
  xargs -0 sha256sum); }
checksums >"$E2E_DIR/before"
robot_sum=$(sha256sum <"$C/b/robot.zip")
listing() { (cd "$C" && find . | sort); }
listing >"$E2E_DIR/listing"
scan "$C" >/dev/null 2>&1
cmp -s "$E2E_DIR/listing" <(listing) || fail "a scan without --rename changed the tree"

scan --rename "$C" >"$E2E_DIR/out" 2>"$E2E_DIR/err"
rc=$?
[ $rc = 2 ] || fail "--rename status $rc, expected 2 (renames refused)"
[ -s "$E2E_DIR/err" ] && fail "standard error with --rename: $(cat "$E2E_DIR/err")"
expect_section "Archives given their release names" "Archives given their release names (1):
  $C/b/robot.zip -> $C/b/Mnc-rp64.zip"
expect_section "Renames refused" "Renames refused (2):
  $C/a/nba copy.zip -> $C/a/Nil-nj2k.zip: file exists
  $C/c/dracula.zip -> $C/c/Mnc-admg.zip: file exists"
grep -qF "unknown 3, errors $((errors + 2))" "$E2E_DIR/out" || fail "refusals not counted: $(tail -1 "$E2E_DIR/out")"
grep -qxF "        modified           $C/b/Mnc-rp64.zip (robot.n64)" "$E2E_DIR/out" || fail "not shown under its new name"
grep -qF "renamed 2," "$E2E_DIR/out" || fail "the renamed archive still counted"
[ -e "$C/b/robot.zip" ] && fail "robot.zip still there"
[ "$(sha256sum <"$C/b/Mnc-rp64.zip")" = "$robot_sum" ] || fail "the renamed archive changed"
[ "$(readlink "$C/c/Mnc-admg.zip")" = nowhere ] || fail "the dangling link was replaced"
checksums | cmp -s "$E2E_DIR/before" - || fail "a file other than the renamed one changed"
[ -p "$C/c/pipe" ] && [ -L "$C/c/loop" ] || fail "the FIFO or the loop changed"
mv "$C/b/Mnc-rp64.zip" "$C/b/robot.zip" # as it was, for what follows

# JSON lists the renames, done and refused.
scan --rename --json "$C" 2>"$E2E_DIR/err" | python3 -c '
import json, sys
root = sys.argv[1]
renames = [(r["from"][len(root):], r["to"][len(root):], r["error"]) for r in json.load(sys.stdin)["renames"]]
assert renames == [("/a/nba copy.zip", "/a/Nil-nj2k.zip", "file exists"),
                   ("/b/robot.zip", "/b/Mnc-rp64.zip", None),
                   ("/c/dracula.zip", "/c/Mnc-admg.zip", "file exists")], renames
' "$C" || fail "JSON renames"
[ -s "$E2E_DIR/err" ] && fail "standard error with --rename --json: $(cat "$E2E_DIR/err")"
mv "$C/b/Mnc-rp64.zip" "$C/b/robot.zip"

# --- PATHs given directly ----------------------------------------------
# A PATH the user names is read as identify reads it: a FIFO with its
# writer, "-" for standard input (one file, however often named).
mkfifo "$E2E_DIR/named-pipe"
cat "$W/bugs.v64" >"$E2E_DIR/named-pipe" &
scan "$E2E_DIR/named-pipe" >"$E2E_DIR/out" 2>&1
rc=$?
wait
[ $rc = 1 ] || fail "a FIFO given as PATH: status $rc: $(cat "$E2E_DIR/out")"
grep -qxF "        modified           $E2E_DIR/named-pipe" "$E2E_DIR/out" || fail "FIFO as PATH: $(cat "$E2E_DIR/out")"
grep -qF "Summary: files 1, images 1," "$E2E_DIR/out" || fail "FIFO as PATH: $(tail -2 "$E2E_DIR/out")"
ln -s "$C/b" "$E2E_DIR/link-to-b"
scan "$E2E_DIR/link-to-b" "$C/b/bugs.v64" >"$E2E_DIR/out" 2>&1
[ $? = 1 ] || fail "a link given as PATH is followed"
grep -qF "Summary: files 3, images 3," "$E2E_DIR/out" || fail "link as PATH: $(tail -2 "$E2E_DIR/out")"

# "-" is standard input, even where a file is called "-"; the JSON names it "-".
mkdir "$E2E_DIR/dash" && cp "$W/homebrew.z64" "$E2E_DIR/dash/-"
(cd "$E2E_DIR/dash" && cat "$W/bugs.v64" | timeout 60 "$QVR_BIN" scan - - "$C/b/bugs.v64") >"$E2E_DIR/out" 2>&1
[ $? = 1 ] || fail "scan - status"
grep -qxF "        modified           -" "$E2E_DIR/out" || fail "standard input as PATH: $(cat "$E2E_DIR/out")"
grep -qF "Summary: files 2, images 2," "$E2E_DIR/out" || fail "scan - - FILE: $(tail -2 "$E2E_DIR/out")"
timeout 60 "$QVR_BIN" scan --json - <"$W/bugs.v64" | python3 -c '
import json, sys
found = json.load(sys.stdin)["releases"][1]["found"]
assert [(f["file"], f["renamed"]) for f in found] == [("-", None)], found
' || fail "scan --json -"

# --- Progress: drawn on a terminal and cleared; absent through a pipe --
# Without the cache: a scan of the same links again would come from it, too
# fast for a progress line.
SLOW=$E2E_DIR/slow
mkdir "$SLOW"
python3 - "$SLOW" "$W/whole.zip" <<'PY'
import os, shutil, sys
shutil.copy(sys.argv[2], os.path.join(sys.argv[1], "0.zip"))
for i in range(1, 2500): # links: one archive read 2,500 times, over a second
    os.link(os.path.join(sys.argv[1], "0.zip"), os.path.join(sys.argv[1], "%d.zip" % i))
PY
# Through a pipe: not a byte on standard error.
"$QVR_BIN" scan --no-cache --jobs 1 "$SLOW" 2>&1 >/dev/null | cat >"$E2E_DIR/piped"
[ -s "$E2E_DIR/piped" ] && fail "progress through a pipe: $(head -c 200 "$E2E_DIR/piped" | cat -A)"

cat >"$E2E_DIR/progress.sh" <<RUN
while [ ! -e "$E2E_DIR/go" ]; do sleep 0.05; done
"$QVR_BIN" scan --no-cache --jobs 1 "$SLOW" >"$E2E_DIR/slow-out"
echo \$? >"$E2E_DIR/rc"
exec sleep 120
RUN
E2E_STARTS=$((E2E_STARTS + 1))
E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_STARTS"
rm -f "$E2E_DIR/rc"
e2e_tmux new-session -d -x 100 -y 10 -s qvr "bash --noprofile --norc $E2E_DIR/progress.sh" || fail "tmux did not start"
e2e_tmux pipe-pane -o -t qvr "cat >>$E2E_DIR/pane" || fail "pipe-pane"
touch "$E2E_DIR/go"
e2e_wait_for " of 2500 files, "
# The whole slow scan may take half a minute in a sanitizer build on a
# busy machine; a scan that hangs still fails.
E2E_TIMEOUT=120 e2e_expect_status 1 # the archive holds an image no release has
cleared_last() { [ "$(tail -c 4 "$E2E_DIR/pane" 2>/dev/null | od -An -c | tr -d ' ')" = '\r033[K' ]; }
e2e_poll "the line cleared last" cleared_last
e2e_screen | grep -q "files/s" && e2e_fail "the progress line was not cleared"
grep -qaE $'\r[0-9]+ of 2500 files, [0-9.]+ MB read, [0-9]+ files/s, [0-9:-]+ left\e\\[K' "$E2E_DIR/pane" ||
  fail "no progress line in the pane: $(head -c 300 "$E2E_DIR/pane" | cat -A)"
grep -qF "files 2500, images 2500," "$E2E_DIR/slow-out" || fail "the slow scan's report"
e2e_stop

# On a terminal narrower than the line: each draw cut to fit, the last
# column left free, so no row wraps and none stays behind once cleared.
E2E_STARTS=$((E2E_STARTS + 1))
E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_STARTS"
rm -f "$E2E_DIR/rc" "$E2E_DIR/go"
e2e_tmux new-session -d -x 30 -y 10 -s qvr "bash --noprofile --norc $E2E_DIR/progress.sh" || fail "tmux did not start"
e2e_tmux set-option -t qvr status off >/dev/null
e2e_tmux pipe-pane -o -t qvr "cat >>$E2E_DIR/narrow-pane" || fail "pipe-pane"
touch "$E2E_DIR/go"
e2e_wait_for " of 2500 files, "
E2E_TIMEOUT=120 e2e_expect_status 1
narrow_cleared() { [ "$(tail -c 4 "$E2E_DIR/narrow-pane" 2>/dev/null | od -An -c | tr -d ' ')" = '\r033[K' ]; }
e2e_poll "the narrow line cleared last" narrow_cleared
e2e_screen | grep -q '[^[:space:]]' && e2e_fail "rows of the progress line left on a narrow terminal"
python3 - "$E2E_DIR/narrow-pane" <<'PY' || fail "a progress line wider than 29 columns: $(head -c 300 "$E2E_DIR/narrow-pane" | cat -A)"
import re, sys
lines = re.findall(rb"\r([^\r\x1b]*)\x1b\[K", open(sys.argv[1], "rb").read())
drawn = [line for line in lines if line]
assert drawn and all(len(line) <= 29 for line in drawn), drawn
assert any(len(line) == 29 for line in drawn), drawn
PY
e2e_stop

echo "PASS"
