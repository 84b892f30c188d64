#!/usr/bin/env bash
# The Windows ZIP: CPack builds it from the cross build's tree into a
# scratch directory; it holds the program and its three documents under one
# folder, the program imports no DLL beyond those every Windows has, and
# the unpacked program runs a piped session under Wine.
#   test_zip_package.sh BUILD_DIR OBJDUMP
set -u
build=$(readlink -f "${1:?usage: test_zip_package.sh BUILD_DIR OBJDUMP}")
objdump=${2:?usage: test_zip_package.sh BUILD_DIR OBJDUMP}
here=$(dirname "$(readlink -f "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack=$(sed -n 's/^CMAKE_CPACK_COMMAND:INTERNAL=//p' "$build/CMakeCache.txt")
cmake=$(sed -n 's/^CMAKE_COMMAND:INTERNAL=//p' "$build/CMakeCache.txt")
[ -x "$cpack" ] && [ -x "$cmake" ] || fail "no cpack or cmake named in $build/CMakeCache.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the ZIP"; }
zips=("$work"/out/*.zip)
[ ${#zips[@]} = 1 ] && [ -f "${zips[0]}" ] || fail "expected one .zip, found: ${zips[*]}"
top=$(basename "${zips[0]}" .zip)
case $top in qvrinfo-*-win64) ;; *) fail "file name $top.zip is not qvrinfo-VERSION-win64.zip" ;; esac

mkdir "$work/unpacked"
(cd "$work/unpacked" && "$cmake" -E tar xf "${zips[0]}") || fail "the ZIP could not be unpacked"
files=$(cd "$work/unpacked" && find . -type f | sort)
want="./$top/LICENSE.txt
./$top/README.txt
./$top/qvrinfo-manual.txt
./$top/qvrinfo.exe"
[ "$files" = "$want" ] || fail "ZIP contents differ:"$'\n'"$files"
dir=$work/unpacked/$top

# The manual is plain text: no overstrikes (backspaces) and no escapes.
grep -q 'QVRINFO(1)' "$dir/qvrinfo-manual.txt" || fail "the manual has no title line"
if LC_ALL=C grep -q $'[\b\e]' "$dir/qvrinfo-manual.txt"; then fail "the manual holds overstrikes or escapes"; fi

# Statically linked: only DLLs that come with Windows itself.
dlls=$("$objdump" -p "$dir/qvrinfo.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)
[ -n "$dlls" ] || fail "objdump found no imports at all"
for dll in $dlls; do
  case $dll in kernel32.dll | msvcrt.dll | bcrypt.dll | user32.dll | advapi32.dll | ws2_32.dll | shell32.dll) ;;
    *) fail "qvrinfo.exe needs $dll, which Windows does not ship" ;;
  esac
done

# The unpacked program runs: the menu, then Exit.
out=$(printf '6\n' | QVR_WINE_TIMEOUT=60 "$here/../../tools/wine-run.sh" "$dir/qvrinfo.exe"; echo "rc=$?")
case $out in *$'6.Exit\n'*$'Option: 6\nrc=0') ;;
  *) fail "the unpacked program's session: $(printf '%s' "$out" | tail -c 60 | cat -A)" ;;
esac
echo "zip package: ok"
