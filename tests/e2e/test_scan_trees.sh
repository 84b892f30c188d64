#!/usr/bin/env bash
# The scan over trees a collection can grow into, made here in a temporary
# folder: 100,000 files that are not images, read with four jobs under a
# limit of 64 open files, and a tree 1,000 levels deep, its paths past the
# system's limit, with an archive at the bottom that --rename gives its
# release name.
source "$(dirname "$0")/lib.sh" "$1"
e2e_need_make_image
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

W=$E2E_DIR/work
mkdir -p "$W"
"$MAKE_IMAGE" "$W/homebrew.z64" big-endian 6102 0x101000 intact 7 || fail "qvr_make_image"
"$MAKE_IMAGE" "$W/nj2k.z64" big-endian 6102 0x101000 B6D0CAA0,E3F493C8 1 || fail "qvr_make_image"
(cd "$W" && zip -q misnamed.zip nj2k.z64) || fail "zip"

# --- 100,000 files under ulimit -n 64 with four jobs --------------------
BIG=$E2E_DIR/big
python3 - "$BIG" "$W/homebrew.z64" <<'PY'
import os, shutil, sys
root = sys.argv[1]
for folder in range(100):
    path = os.path.join(root, "%03d" % folder)
    os.makedirs(path)
    at = os.open(path, os.O_RDONLY)
    for i in range(1000):
        f = os.open("f%04d.txt" % i, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644, dir_fd=at)
        os.write(f, b"not an image\n")
        os.close(f)
    os.close(at)
shutil.copy(sys.argv[2], os.path.join(root, "050", "image.z64"))
PY
out=$( (ulimit -n 64 && timeout 120 "$QVR_BIN" scan --jobs 4 "$BIG") 2>&1)
rc=$?
[ $rc = 1 ] || fail "100,000 files under ulimit -n 64: status $rc: $(echo "$out" | tail -3)"
case $out in *"Summary: files 100001, images 1, have 0, intact 0, missing 53,"*"unknown 1, errors 0") ;;
*) fail "100,000 files: $(echo "$out" | tail -2)" ;;
esac
grep -qxF "  intact             $BIG/050/image.z64" <<<"$out" || fail "the one image among 100,000 files"

# --- A tree 1,000 levels deep -------------------------------------------
DEEP=$E2E_DIR/deep
bottom=$(python3 - "$DEEP" "$W/misnamed.zip" <<'PY'
import os, sys
root, archive = sys.argv[1], open(sys.argv[2], "rb").read()
os.mkdir(root)
at = os.open(root, os.O_RDONLY)
path = root
for level in range(1000):
    os.mkdir("level", dir_fd=at)
    below = os.open("level", os.O_RDONLY, dir_fd=at)
    os.close(at)
    at = below
    path += "/level"
f = os.open("misnamed.zip", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644, dir_fd=at)
os.write(f, archive)
os.close(f)
os.close(at)
print(path)
PY
) || fail "the deep tree"
[ ${#bottom} -gt 4096 ] || fail "the deep tree's paths should be past PATH_MAX"
out=$( (ulimit -n 64 && timeout 60 "$QVR_BIN" scan --jobs 4 "$DEEP") 2>&1)
rc=$?
[ $rc = 1 ] || fail "deep tree: status $rc: $(echo "$out" | tail -3)"
grep -qxF "        modified           $bottom/misnamed.zip (nj2k.z64)" <<<"$out" || fail "deep tree: the archive"
grep -qxF "  $bottom/misnamed.zip  released as Nil-nj2k.zip" <<<"$out" || fail "deep tree: not renamed"

(ulimit -n 64 && timeout 60 "$QVR_BIN" scan --rename --json "$DEEP") >"$E2E_DIR/json" 2>"$E2E_DIR/err"
rc=$?
[ $rc = 1 ] || fail "deep tree --rename: status $rc: $(tail -c 300 "$E2E_DIR/err")"
[ -s "$E2E_DIR/err" ] && fail "deep tree --rename: $(tail -c 300 "$E2E_DIR/err")"
python3 - "$bottom" "$E2E_DIR/json" <<'PY' || fail "deep tree --rename: the JSON or the folder"
import json, os, sys
bottom = sys.argv[1]
doc = json.load(open(sys.argv[2]))
assert doc["renames"] == [{"from": bottom + "/misnamed.zip", "to": bottom + "/Nil-nj2k.zip", "error": None}], doc["renames"]
assert doc["summary"]["renamed"] == 0 and doc["summary"]["errors"] == 0, doc["summary"]
assert doc["releases"][0]["found"][0]["file"] == bottom + "/Nil-nj2k.zip"
# The bottom folder, reached in steps: only the new name is there.
at = os.open(sys.argv[1].split("/level")[0], os.O_RDONLY)
for _ in range(1000):
    below = os.open("level", os.O_RDONLY, dir_fd=at)
    os.close(at)
    at = below
assert sorted(os.listdir(at)) == ["Nil-nj2k.zip"], os.listdir(at)
PY

echo "PASS"
