#!/usr/bin/env bash
# The manual pages pass the roff checker without a warning; the OPTIONS section of quillet(1)
# has an entry for every switch of the program's usage text, and that of texttoquillet(8) one
# for every job option the filter knows.
# Usage: man_page_test.sh QUILLET_EXE MAN_PAGE FILTER_MAN_PAGE FILTER_SOURCE
set -euo pipefail
exe=$1 page=$2 filter_page=$3 filter_source=$4
fail() { echo "$*" >&2; exit 1; }

# A page as text, without the overstrikes of bold and underline; fails on any warning.
page_text() {
  local lint text
  if command -v mandoc >/dev/null; then
    lint=$(mandoc -Tlint "$1" 2>&1) || fail "mandoc -Tlint failed on $1: $lint"
    text=$(mandoc -Tascii "$1")
  elif command -v groff >/dev/null; then
    lint=$(groff -man -ww -z "$1" 2>&1) || fail "groff failed on $1: $lint"
    text=$(groff -man -Tascii -P-cbou "$1" 2>/dev/null)
  else
    fail "neither mandoc nor groff is installed"
  fi
  [ -z "$lint" ] || fail "the manual page $1 has warnings:"$'\n'"$lint"
  sed 's/.\x08//g' <<<"$text"
}

# Every word of an entry's tag in OPTIONS: "-Lx -Rx" gives -Lx and -Rx.
option_tags() {
  sed -n '/^OPTIONS/,/^[A-Z]/p' <<<"$1" | grep -E '^ {7}[^ ]' | tr ' ,' '\n\n' || true
}

text=$(page_text "$page")
tags=$(option_tags "$text" | grep '^-' || true)
# The switches of the usage text: the leading words of each line that starts with " -".
usage=$("$exe" --help | grep '^ -' |
  sed -E 's/^ ((-[^ ,]+,? ?)+).*/\1/' | tr ' ,' '\n\n' | grep '^-')
[ -n "$usage" ] || fail "no switch found in the usage text"
for word in $usage --help --version; do
  case $word in
    -PT* | --) key=$word pattern="^$word\$" ;;
    --*) key=${word%%=*} pattern="^${key}(=.*)?\$" ;;
    *) key=${word:0:2} pattern="^${key}[a-z]*\$" ;;
  esac
  grep -Eq -- "$pattern" <<<"$tags" || fail "the manual page's OPTIONS have no entry for $key"
done

# The filter's options: the names in its table of known options.
filter_tags=$(option_tags "$(page_text "$filter_page")" | sed 's/=.*//')
known=$(sed -n '/kKnownOptions\[\] = {/,/^};/p' "$filter_source" | grep -oE '^ *\{"[^"]+"' |
  sed -E 's/^ *\{"//; s/"$//')
[ -n "$known" ] || fail "no job option found in $filter_source"
for name in $known; do
  grep -qx -- "$name" <<<"$filter_tags" ||
    fail "texttoquillet(8)'s OPTIONS have no entry for $name"
done
echo "manual pages ok"
