#!/usr/bin/env bash
# The Debian package: CPack builds it from this build tree, dpkg installs it
# into a scratch root, the installed program runs a piped session, and dpkg
# removes it again without leaving a file behind. Skips only where the
# package cannot be built or read at all (no cpack, no dpkg-deb).
set -u
BIN=$(readlink -f "${1:?usage: test_package.sh path/to/qvrinfo}")
fail() { echo "FAIL: $*" >&2; exit 1; }

# The build tree is the nearest directory above the binary with a cache.
build=$(dirname "$BIN")
until [ -f "$build/CMakeCache.txt" ]; do
  [ "$build" = / ] && fail "no CMakeCache.txt above $BIN"
  build=$(dirname "$build")
done

# The cpack of the CMake that configured the tree, else the one on PATH.
cpack=$(sed -n 's/^CMAKE_CPACK_COMMAND:INTERNAL=//p' "$build/CMakeCache.txt")
[ -x "$cpack" ] || cpack=$(command -v cpack) || cpack=
missing=
[ -n "$cpack" ] || missing="cpack"
command -v dpkg-deb >/dev/null 2>&1 || missing="${missing:+$missing and }dpkg-deb"
if [ -n "$missing" ]; then
  echo "SKIP: the package test needs cpack and dpkg-deb; $missing not installed here"
  exit 0
fi
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake: the project does not set up packaging"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Build the package into the scratch directory, not into the build tree.
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

# Its control fields and contents: the program, its compressed manual page,
# the bash completion, the copyright file, the changelog and lintian's overrides, owned by root,
# nothing else.
[ "$(dpkg-deb -f "$deb" Package)" = qvrinfo ] || fail "package name is '$(dpkg-deb -f "$deb" Package)'"
version=$(dpkg-deb -f "$deb" Version)
[ -n "$version" ] || fail "the package has no version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package names no maintainer"
case $(basename "$deb") in "qvrinfo_${version}_$(dpkg-deb -f "$deb" Architecture).deb") ;;
  *) fail "file name $(basename "$deb") is not package_version_arch.deb" ;;
esac
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort)
want="-rw-r--r-- root/root ./usr/share/bash-completion/completions/qvrinfo
-rw-r--r-- root/root ./usr/share/doc/qvrinfo/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/qvrinfo/copyright
-rw-r--r-- root/root ./usr/share/lintian/overrides/qvrinfo
-rw-r--r-- root/root ./usr/share/man/man1/qvrinfo.1.gz
-rwxr-xr-x root/root ./usr/bin/qvrinfo"
[ "$files" = "$want" ] || fail "package contents differ:"$'\n'"$files"

# Lintian finds no error and no warning. The tags it must pass over are in
# the package's overrides, each after a comment giving the reason.
command -v lintian >/dev/null 2>&1 || fail "the package test needs lintian (apt-get install lintian)"
overrides="$(dirname "$0")/../../packaging/lintian-overrides"
unexplained=$(awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next } !reason { print }' "$overrides")
[ -z "$unexplained" ] || fail "lintian overrides without a reason: $unexplained"
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>"$work/lintian.err" ||
  { cat "$work/lintian.log" "$work/lintian.err" >&2; fail "lintian failed on the package"; }
findings=$(grep -E '^[EW]: ' "$work/lintian.log")
[ -z "$findings" ] || fail "lintian reports:"$'\n'"$findings"

# Install into a scratch root. Its dpkg database knows only the libraries
# the package depends on, copied from this machine's, so the dependencies
# are checked against what is really installed here.
root="$work/root"
if command -v dpkg >/dev/null 2>&1; then
  admin="$root/var/lib/dpkg"
  mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
  : >"$admin/available"
  needs=$(dpkg-deb -f "$deb" Depends Pre-Depends | sed 's/^[A-Za-z-]*: //' | tr ',' '\n' |
    sed 's/|.*//; s/(.*//; s/[[:space:]]//g' | sed '/^$/d' | sort -u)
  if [ -n "$needs" ]; then
    # shellcheck disable=SC2086 # one package name a word
    dpkg-query -s $needs >"$admin/status" 2>"$work/query.log" ||
      fail "a dependency is not installed on this machine: $(cat "$work/query.log")"
    # shellcheck disable=SC2086
    for name in $(dpkg-query -W -f='${binary:Package}\n' $needs); do : >"$admin/info/$name.list"; done
  else
    : >"$admin/status"
  fi
  dpkg_root() { dpkg --root="$root" --force-not-root --log=/dev/null "$@" >>"$work/dpkg.log" 2>&1; }
  dpkg_root --install "$deb" || { cat "$work/dpkg.log" >&2; fail "dpkg could not install the package"; }
  status=$(dpkg-query --admindir="$admin" -W -f='${Status}' qvrinfo 2>/dev/null)
  [ "$status" = "install ok installed" ] || fail "after the install dpkg reports '$status'"
else
  echo "dpkg is not installed: unpacking with dpkg-deb alone"
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb could not unpack the package"
fi

# The installed program on a piped session: a lookup by number, then Exit.
# It behaves as the build's own binary does, and shows the card.
installed="$root/usr/bin/qvrinfo"
[ -x "$installed" ] || fail "no executable $installed"
session=$'2\nn\n586\n\nn\n6\n'
got=$(printf '%s' "$session" | timeout 10 "$installed"; echo "rc=$?")
ref=$(printf '%s' "$session" | timeout 10 "$BIN"; echo "rc=$?")
[ "$got" = "$ref" ] || {
  diff <(printf '%s\n' "$ref" | cat -A) <(printf '%s\n' "$got" | cat -A) >&2
  fail "the installed program's transcript differs from the build's"
}
case $got in *$'\nName     : Resident Evil 2 [PAL]\n'*) ;; *) fail "no card of release 586 in the transcript" ;; esac
case $got in *$'Option: 6\nrc=0') ;; *) fail "the session did not end by Exit with status 0: ...$(printf '%s' "$got" | tail -c 60 | cat -A)" ;; esac

# The installed manual page names this version and renders without a warning.
gzip -t "$root/usr/share/man/man1/qvrinfo.1.gz" || fail "the manual page is no gzip file"
page="$work/qvrinfo.1"
gzip -dc "$root/usr/share/man/man1/qvrinfo.1.gz" >"$page"
grep -q "^\.TH QVRINFO 1 .*\"qvrinfo $version\"" "$page" || fail "the manual page does not name version $version: $(grep '^\.TH' "$page")"
if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
fi

# The copyright file is in the machine-readable format and carries the
# licence's text whole.
doc="$root/usr/share/doc/qvrinfo"
[ "$(head -1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
licence="$(dirname "$0")/../../LICENSE"
holder=$(sed -n 's/^Copyright (c) //p' "$licence")
grep -qxF "Copyright: $holder" "$doc/copyright" || fail "the copyright file does not name '$holder'"
body=$(sed -n '/^License: Expat$/,$p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//')
[ "$body" = "$(sed '1,/^Copyright (c)/d' "$licence" | sed '1{/^$/d}')" ] ||
  fail "the copyright file's licence text differs from LICENSE"

# Removing it leaves nothing of it behind.
if command -v dpkg >/dev/null 2>&1; then
  dpkg_root --purge qvrinfo || { cat "$work/dpkg.log" >&2; fail "dpkg could not remove the package"; }
  left=$(cd "$root" && find . -path ./var -prune -o ! -name . -print)
  [ -z "$left" ] || fail "files left after the removal: $left"
  dpkg-query --admindir="$admin" -W qvrinfo >/dev/null 2>&1 && fail "dpkg still knows the package after the purge"
fi

echo "package: ok ($(basename "$deb"))"
