#!/usr/bin/env bash
# The manual page as a reader sees it: groff has nothing to warn about, and
# at 80 columns no line runs over and no line of prose is stretched by
# justification (a gap of three blanks or more between two words).
set -u
page="$(dirname "$0")/../../man/qvrinfo.1"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v groff >/dev/null 2>&1 && command -v man >/dev/null 2>&1 ||
  fail "the manual page test needs groff and man (apt-get install groff man-db)"
[ -f "$page" ] || fail "no manual page at $page"

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"

# Examples keep their own spacing, so they are left out of the check.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed '/^\.EX/,/^\.EE/d' "$page" >"$work/prose.1"
for how in full prose; do
  src=$page
  [ $how = prose ] && src="$work/prose.1"
  MANWIDTH=80 man -l "$src" >"$work/$how.txt" 2>"$work/$how.err" || fail "man could not render the page: $(cat "$work/$how.err")"
  [ -s "$work/$how.err" ] && fail "man warns: $(cat "$work/$how.err")"
done
wide=$(LC_ALL=C.UTF-8 wc -L <"$work/full.txt")
[ "$wide" -le 80 ] || fail "a line is $wide columns wide"

# The header and footer spread their three parts over the line, and a list
# item's short tag is padded out to where its text starts (column 15).
stretched=$(grep -v 'QVRINFO(1)$' "$work/prose.txt" |
  awk '/^       [^ ]/ && substr($0, 8, 7) ~ /^[^ ]+ +$/ && substr($0, 15, 1) != " " {
         $0 = substr($0, 1, 7) "tag " substr($0, 15) }
       { print }' | grep -E '[^ ] {3,}[^ ]')
[ -z "$stretched" ] || fail "stretched lines:"$'\n'"$stretched"
# Hyphenation (groff marks it with U+2010) would split the words a reader
# searches for.
hyphenated=$(grep '‐$' "$work/full.txt")
[ -z "$hyphenated" ] || fail "words split at a line end:"$'\n'"$hyphenated"

echo "manpage: ok"
