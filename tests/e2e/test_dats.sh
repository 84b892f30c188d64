#!/usr/bin/env bash
# identify and scan against DAT files written here from the images' own
# hashes, taken by the system's tools (gzip's CRC-32, md5sum, sha1sum), in
# both formats, plain and zipped by the zip command: each byte order named
# by its big-endian entry, the JSON keys, the fixdat read back and never
# written over a file, and a DAT that cannot be read stopping the command.
source "$(dirname "$0")/lib.sh" "$1"
e2e_need_make_image
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
W=$E2E_DIR/work
C=$E2E_DIR/collection
mkdir -p "$W" "$C"
image() { "$MAKE_IMAGE" "$W/$1" "$2" 6102 0x101000 intact "$3" || fail "qvr_make_image $1"; }
crc32() { gzip -c "$1" | tail -c 8 | od -An -tx4 -N4 | tr -d ' \n'; }
size() { wc -c <"$1" | tr -d ' '; }

image alpha.z64 big-endian 1
image beta.z64 big-endian 2
image gamma.z64 big-endian 3
image alpha.v64 byte-swapped 1
image alpha.n64 little-endian 1
cp "$W/alpha.v64" "$C/alpha.v64"
(cd "$W" && zip -q "$C/alpha.zip" alpha.n64) || fail "zip alpha"
cp "$W/beta.z64" "$C/beta.bin"

rom_xml() { # NAME FILE
  echo "<rom name=\"$1\" size=\"$(size "$2")\" crc=\"$(crc32 "$2" | tr a-f A-F)\" md5=\"$(md5sum <"$2" | cut -c1-32)\" sha1=\"$(sha1sum <"$2" | cut -c1-40)\"/>"
}
cat >"$W/system.dat" <<DAT
<?xml version="1.0"?>
<!DOCTYPE datafile PUBLIC "-//Logiqx//DTD ROM Management Datafile//EN" "http://www.logiqx.com/Dats/datafile.dtd">
<datafile>
  <header><name>System</name><description>System (e2e)</description><version>1</version></header>
  <game name="Alpha"><description>Alpha</description>$(rom_xml Alpha.z64 "$W/alpha.z64")</game>
  <game name="Beta">$(rom_xml Beta.z64 "$W/beta.z64")</game>
  <game name="Gamma">$(rom_xml Gamma.z64 "$W/gamma.z64")</game>
</datafile>
DAT
cat >"$W/system.txt" <<DAT
clrmamepro (
	name "System"
	description "System (e2e)"
)
game ( name "Alpha" rom ( name Alpha.z64 size $(size "$W/alpha.z64") crc $(crc32 "$W/alpha.z64") sha1 $(sha1sum <"$W/alpha.z64" | cut -c1-40) ) )
game ( name "Beta" rom ( name Beta.z64 size $(size "$W/beta.z64") crc $(crc32 "$W/beta.z64") ) )
game ( name "Gamma" rom ( name Gamma.z64 size $(size "$W/gamma.z64") crc $(crc32 "$W/gamma.z64") ) )
DAT
(cd "$W" && zip -q text.zip system.txt && mv system.txt "System (e2e).dat" && zip -q dat.zip "System (e2e).dat") ||
  fail "zip the DAT"

# Each byte order, bare or zipped, against each form of the DAT.
for dat in "$W/system.dat" "$W/dat.zip"; do
  for file in "$C/alpha.v64" "$C/alpha.zip" "$W/alpha.z64"; do
    out=$("$QVR_BIN" identify --verify --dat "$dat" "$file") || fail "identify --dat $dat $file: status $?"
    line=$(printf '%s\n' "$out" | grep '^DAT ')
    case $line in
      "DAT         : System: Alpha, rom Alpha.z64, big-endian, "*"SHA-1 agree") ;;
      *) fail "$file against $dat: $line" ;;
    esac
  done
done

# The JSON keys of a match.
json=$("$QVR_BIN" identify --json --dat "$W/system.dat" "$C/alpha.v64") || fail "identify --json: status $?"
keys=$(printf '%s' "$json" | python3 -c 'import json,sys; d=json.load(sys.stdin)[0]["dats"][0]; print(" ".join(sorted(d)), d["form"], d["status"])')
[ "$keys" = "dat form game rom status verified big-endian listed" ] || fail "identify --json dats: $keys"

# scan: had, missing, the fixdat, and the fixdat read back.
out=$("$QVR_BIN" scan --dat "$W/system.dat" --fixdat "$W/fix.dat" "$C")
status=$?
[ "$status" = 0 ] || fail "scan --dat: status $status: $out"
printf '%s\n' "$out" | grep -qx '  Games missing (1):' || fail "scan --dat: $out"
printf '%s\n' "$out" | grep -qx 'Summary: System: games 3, have 2, incomplete 0, missing 1, duplicates 1' || fail "scan summary: $out"
grep -q '<game name="Gamma">' "$W/fix.dat" || fail "the fixdat lacks Gamma"
grep -q 'Beta' "$W/fix.dat" && fail "the fixdat lists Beta, which is had"
again=$("$QVR_BIN" scan --dat "$W/fix.dat" "$C")
[ $? = 1 ] || fail "scan --dat fix.dat: every image unlisted, so status 1"
printf '%s\n' "$again" | grep -qx '    Gamma' || fail "the fixdat read back: $again"

# A fixdat over a file, and a DAT that cannot be read: refused before the scan.
cp "$W/fix.dat" "$W/fix.kept"
err=$("$QVR_BIN" scan --dat "$W/system.dat" --fixdat "$W/fix.dat" "$C" 2>&1 >/dev/null)
[ $? = 2 ] || fail "a fixdat over a file: status"
[ "$err" = "qvrinfo: $W/fix.dat: file exists" ] || fail "a fixdat over a file: $err"
cmp -s "$W/fix.dat" "$W/fix.kept" || fail "the fixdat was written over"
printf '<datafile>\n<game name="g">\n<rom name="r" size="1" crc="xyz"/>\n</game></datafile>\n' >"$W/bad.dat"
err=$("$QVR_BIN" identify --dat "$W/bad.dat" "$C/alpha.v64" 2>&1 >/dev/null)
[ $? = 2 ] || fail "a bad DAT: status"
[ "$err" = "qvrinfo: $W/bad.dat: line 3: a CRC-32 of the wrong length (3 digits, not 8)" ] || fail "a bad DAT: $err"
# scan loads its DATs while the walk lists the tree: a bad one still ends
# it before any image is opened.
err=$("$QVR_BIN" scan --dat "$W/bad.dat" "$C" 2>&1 >/dev/null)
[ $? = 2 ] || fail "scan with a bad DAT: status"
[ "$err" = "qvrinfo: $W/bad.dat: line 3: a CRC-32 of the wrong length (3 digits, not 8)" ] ||
  fail "scan with a bad DAT: $err"
if command -v strace >/dev/null 2>&1; then
  # Only what it opened is read here: a sanitizer's leak check cannot run
  # under strace, and changes the status.
  strace -f -qq -e trace=open,openat -o "$W/trace" "$QVR_BIN" scan --dat "$W/bad.dat" "$C" >/dev/null 2>&1
  grep -F "$C/" "$W/trace" | grep -v 'O_DIRECTORY' && fail "scan with a bad DAT opened a file of the collection"
  strace -f -qq -e trace=open,openat -o "$W/trace-good" "$QVR_BIN" scan --no-cache --dat "$W/system.dat" "$C" >/dev/null 2>&1
  grep -F "$C/alpha.v64" "$W/trace-good" >/dev/null || fail "strace saw no image opened: the check above proves nothing"
fi
echo "PASS"
