#!/usr/bin/env bash
# The cache through the program: a second scan of an unchanged collection,
# plain, with a DAT and with --verify, opens none of its files (strace, where it is installed), every report is
# the same with and without the cache, a changed file is read again,
# --no-cache touches no cache file, and two scans at once or a scan killed
# while it writes leave a cache that the next scan reads right.
source "$(dirname "$0")/lib.sh" "$1"
e2e_need_make_image
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

W=$E2E_DIR/work
C=$E2E_DIR/collection
export XDG_CACHE_HOME=$E2E_DIR/cache-home
CACHE=$XDG_CACHE_HOME/qvrinfo/files.sqlite
mkdir -p "$W" "$C/a" "$C/b"
image() { "$MAKE_IMAGE" "$W/$1" "$2" 6102 0x101000 "$3" "$4" || fail "qvr_make_image $1"; }
image nj2k.z64 big-endian B6D0CAA0,E3F493C8 1
image bugs.v64 byte-swapped 8F12C096,45DC17E1 2
image robot.n64 little-endian 272B690F,AD0A7A77 3
image homebrew.z64 big-endian intact 4
(cd "$W" && zip -q "$C/a/Nil-nj2k.zip" nj2k.z64 && zip -q "$C/a/robot.zip" robot.n64) || fail "zip"
cp "$W/bugs.v64" "$C/b/bugs.v64"
cp "$W/homebrew.z64" "$C/b/homebrew.z64"
echo "Not an image." >"$C/readme.txt"
# A catalogue of two of the images, with every hash, so that --verify holds
# them to their MD5 and SHA-1; it lies outside the collection.
crc32() { gzip -c "$1" | tail -c 8 | od -An -tx4 -N4 | tr -d ' \n'; }
rom() {
  echo "<game name=\"$1\"><rom name=\"$1.z64\" size=\"$(stat -c %s "$2")\" crc=\"$(crc32 "$2")\"" \
    "md5=\"$(md5sum <"$2" | cut -c1-32)\" sha1=\"$(sha1sum <"$2" | cut -c1-40)\"/></game>"
}
DAT=$W/system.dat
{
  echo '<?xml version="1.0"?>'
  echo '<datafile><header><name>System</name></header>'
  rom Nil "$W/nj2k.z64"
  rom Home "$W/homebrew.z64"
  echo '</datafile>'
} >"$DAT"
# Files written in the tick before a scan are read again by the next one,
# whatever their times say: the collection must be older than that.
sleep 2.1

# scan NAME ARGS...: the report in NAME.out, standard error in NAME.err,
# the status in NAME.rc.
scan() {
  local name=$1
  shift
  "$QVR_BIN" scan "$@" >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err"
  echo $? >"$E2E_DIR/$name.rc"
}
same() { # same A B: the two runs gave the same report, errors and status
  for part in out err rc; do
    cmp -s "$E2E_DIR/$1.$part" "$E2E_DIR/$2.$part" ||
      fail "$1 and $2 differ in their $part: $(diff "$E2E_DIR/$1.$part" "$E2E_DIR/$2.$part" | head -5)"
  done
}

# --- The same report, cold, warm and without the cache ------------------
scan plain --no-cache "$C"
[ -e "$XDG_CACHE_HOME" ] && fail "--no-cache made the cache folder"
scan cold "$C"
[ -f "$CACHE" ] || fail "the first scan kept nothing in $CACHE"
scan warm "$C"
same plain cold
same plain warm
scan json-plain --json --no-cache "$C"
scan json-warm --json "$C"
same json-plain json-warm
grep -qF "Summary: files 5, images 4," "$E2E_DIR/warm.out" || fail "the warm scan's summary: $(tail -2 "$E2E_DIR/warm.out")"
# With a catalogue, and with every byte checked: each way a file is read
# is kept beside the others.
for way in dat:--dat verify:--verify; do
  name=${way%%:*}
  flags=("--dat" "$DAT")
  [ "$name" = verify ] && flags+=("--verify")
  scan "$name-plain" --no-cache "${flags[@]}" "$C"
  scan "$name-cold" "${flags[@]}" "$C"
  scan "$name-warm" "${flags[@]}" "$C"
  same "$name-plain" "$name-cold"
  same "$name-plain" "$name-warm"
  scan "$name-json-plain" --json --no-cache "${flags[@]}" "$C"
  scan "$name-json-warm" --json "${flags[@]}" "$C"
  same "$name-json-plain" "$name-json-warm"
done
grep -qF "games 2, have 2," "$E2E_DIR/verify-warm.out" || fail "the warm verified scan's summary: $(tail -2 "$E2E_DIR/verify-warm.out")"

# --- A warm scan opens none of the collection's files --------------------
if command -v strace >/dev/null 2>&1; then
  strace -f -qq -e trace=open,openat -o "$E2E_DIR/trace" "$QVR_BIN" scan "$C" >/dev/null 2>&1
  # Folders are opened to be listed; no file is.
  opened=$(grep -F "$C/" "$E2E_DIR/trace" | grep -v O_DIRECTORY)
  [ -z "$opened" ] || fail "the warm scan opened files: $opened"
  for flags in "--dat $DAT" "--dat $DAT --verify"; do
    # shellcheck disable=SC2086 # the flags are words
    strace -f -qq -e trace=open,openat -o "$E2E_DIR/trace-dat" "$QVR_BIN" scan $flags "$C" >/dev/null 2>&1
    opened=$(grep -F "$C/" "$E2E_DIR/trace-dat" | grep -v O_DIRECTORY)
    [ -z "$opened" ] || fail "the warm scan $flags opened files: $opened"
  done
  strace -f -qq -e trace=open,openat -o "$E2E_DIR/trace-plain" "$QVR_BIN" scan --no-cache "$C" >/dev/null 2>&1
  grep -F "$C/b/bugs.v64" "$E2E_DIR/trace-plain" >/dev/null || fail "strace saw no open at all: the check above proves nothing"
  grep -F "$XDG_CACHE_HOME" "$E2E_DIR/trace-plain" >/dev/null && fail "--no-cache opened the cache: $(grep -F "$XDG_CACHE_HOME" "$E2E_DIR/trace-plain" | head -2)"
  strace -f -qq -e trace=open,openat -o "$E2E_DIR/trace-identify" "$QVR_BIN" identify "$C/b/bugs.v64" >/dev/null 2>&1
  grep -F "$C/b/bugs.v64" "$E2E_DIR/trace-identify" >/dev/null && fail "identify opened a file the cache holds"
else
  echo "SKIP: no strace: which files a warm scan opens is not checked"
fi

# --- --no-cache touches no cache file -------------------------------------
before=$(cd "$XDG_CACHE_HOME/qvrinfo" && ls -la --time-style=full-iso)
scan none --no-cache "$C"
identify_out=$("$QVR_BIN" identify --no-cache "$C/b/bugs.v64")
after=$(cd "$XDG_CACHE_HOME/qvrinfo" && ls -la --time-style=full-iso)
[ "$before" = "$after" ] || fail "--no-cache touched the cache folder: $before / $after"
same plain none
[ "$identify_out" = "$("$QVR_BIN" identify "$C/b/bugs.v64")" ] || fail "identify through the cache says otherwise"

# --- A changed file is read again -----------------------------------------
# Release 573's image replaced by release 572's, of the same size, its
# modification time put back: only the change time tells.
cp -p "$C/b/bugs.v64" "$W/times"
"$MAKE_IMAGE" "$W/swap.v64" byte-swapped 6102 0x101000 B6D0CAA0,E3F493C8 9 || fail "qvr_make_image swap"
cat "$W/swap.v64" >"$C/b/bugs.v64"
touch -r "$W/times" "$C/b/bugs.v64"
scan changed "$C"
scan changed-plain --no-cache "$C"
same changed-plain changed
cmp -s "$E2E_DIR/changed.out" "$E2E_DIR/warm.out" && fail "the changed file was taken from the cache"

# --- Writes nothing into the collection -----------------------------------
listing=$(cd "$C" && find . | sort)
scan again "$C"
[ "$listing" = "$(cd "$C" && find . | sort)" ] || fail "the scan wrote into the collection"

# --- Two scans at once, on a new cache -----------------------------------
export XDG_CACHE_HOME=$E2E_DIR/cache-two
CACHE=$XDG_CACHE_HOME/qvrinfo/files.sqlite
scan truth --no-cache "$C"
scan one "$C" &
first=$!
scan two "$C" &
second=$!
wait "$first" "$second"
same truth one
same truth two
scan after-two "$C"
same truth after-two

# --- A scan killed while it writes ---------------------------------------
# Many names for one archive (hard links), so the scan writes batch after
# batch for a while; it is killed once the first batch is in the cache.
export XDG_CACHE_HOME=$E2E_DIR/cache-killed
CACHE=$XDG_CACHE_HOME/qvrinfo/files.sqlite
M=$E2E_DIR/many
mkdir "$M"
cp "$C/a/Nil-nj2k.zip" "$M/0.zip"
for i in $(seq 1 3000); do ln "$M/0.zip" "$M/$i.zip"; done
sleep 2.1
"$QVR_BIN" scan --jobs 1 "$M" >/dev/null 2>&1 &
victim=$!
for _ in $(seq 1 400); do
  [ -s "$CACHE-wal" ] && break
  sleep 0.02
done
kill -KILL "$victim" 2>/dev/null
wait "$victim" 2>/dev/null
[ -e "$CACHE" ] || fail "the killed scan had written nothing: the test shows nothing"
scan killed-truth --no-cache "$M"
scan after-kill "$M"
same killed-truth after-kill
[ -e "$CACHE.damaged" ] && fail "the killed scan left a damaged cache: $(cat "$E2E_DIR/after-kill.err")"
scan after-kill-warm "$M"
same killed-truth after-kill-warm
echo "PASS: the cache kept the scans right"
