#!/usr/bin/env bash
# The manual page passes the roff checker without a warning, and its OPTIONS section has an
# entry for every switch of the program's usage text.
# Usage: man_page_test.sh QUILLET_EXE MAN_PAGE
set -euo pipefail
exe=$1 page=$2
fail() { echo "$*" >&2; exit 1; }

# The page as text, without the overstrikes of bold and underline.
if command -v mandoc >/dev/null; then
  lint=$(mandoc -Tlint "$page" 2>&1) || fail "mandoc -Tlint failed: $lint"
  text=$(mandoc -Tascii "$page")
elif command -v groff >/dev/null; then
  lint=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed: $lint"
  text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
else
  fail "neither mandoc nor groff is installed"
fi
[ -z "$lint" ] || fail "the manual page has warnings:"$'\n'"$lint"
text=$(sed 's/.\x08//g' <<<"$text")

# Every word of an entry's tag in OPTIONS: "-Lx -Rx" gives -Lx and -Rx.
tags=$(sed -n '/^OPTIONS/,/^[A-Z]/p' <<<"$text" | grep -E '^ {7}-' | tr ' ,' '\n\n' |
  grep '^-' || true)
# The switches of the usage text: the leading words of each line that starts with " -".
usage=$("$exe" --help | grep '^ -' |
  sed -E 's/^ ((-[^ ,]+,? ?)+).*/\1/' | tr ' ,' '\n\n' | grep '^-')
[ -n "$usage" ] || fail "no switch found in the usage text"
for word in $usage --help --version; do
  case $word in
    -PT* | --*) key=$word pattern="^$word\$" ;;
    *) key=${word:0:2} pattern="^${key}[a-z]*\$" ;;
  esac
  grep -q -- "$pattern" <<<"$tags" || fail "the manual page's OPTIONS have no entry for $key"
done
echo "manual page ok"
