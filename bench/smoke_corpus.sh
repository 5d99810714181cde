#!/usr/bin/env bash
# Smoke test of the corpus generator at a small size: exact size, the same bytes for the
# same seed, other bytes for another seed, and every kind of content the benchmarks rely on.
set -euo pipefail
make_corpus=$1
dir=$2
mkdir -p "$dir"
a=$dir/corpus-a.txt b=$dir/corpus-b.txt c=$dir/corpus-c.txt
"$make_corpus" 200k "$a" 7
"$make_corpus" 200k "$b" 7
"$make_corpus" 200k "$c" 8
fail() { echo "smoke_corpus: $*" >&2; exit 1; }
[ "$(stat -c %s "$a")" -eq 200000 ] || fail "size is not 200000"
cmp -s "$a" "$b" || fail "same seed gave different corpora"
! cmp -s "$a" "$c" || fail "another seed gave the same corpus"
export LC_ALL=C
for byte in '\t' '(' ')' '\\' '\f'; do
  grep -qF "$(printf "$byte")" "$a" || fail "no byte $byte in the corpus"
done
grep -q "$(printf '\xb3')" "$a" || fail "no byte above 127 in the corpus"
longest=$(awk '{ if (length($0) > m) m = length($0) } END { print m }' "$a")
[ "$longest" -le 121 ] || fail "a line of $longest characters"
if "$make_corpus" 12x "$a" 2>/dev/null; then fail "a malformed size was accepted"; fi
"$make_corpus" --utf8 200k "$c" 7
[ "$(stat -c %s "$c")" -eq 200000 ] || fail "the UTF-8 corpus is not 200000 bytes"
for text in é ─ Größen; do
  grep -qF "$text" "$c" || fail "no $text in the UTF-8 corpus"
done
head -n -1 "$c" | iconv -f UTF-8 -t UTF-8 >/dev/null || fail "the UTF-8 corpus is not UTF-8"
"$make_corpus" --languages 200k "$c" 7
[ "$(stat -c %s "$c")" -eq 200000 ] || fail "the languages corpus is not 200000 bytes"
for text in großen łódź αλώπηξ булок; do
  grep -qF "$text" "$c" || fail "no $text in the languages corpus"
done
iconv -f UTF-8 -t UTF-8 "$c" >/dev/null || fail "the languages corpus is not UTF-8"
rm -f "$a" "$b" "$c"
echo "corpus generator: ok"
