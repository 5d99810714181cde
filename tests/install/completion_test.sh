#!/usr/bin/env bash
# The bash completion offers quillet's switches as one word with their values (-pa, -Pf),
# the output's PRN and - beside file names, the long options with their choices, response
# files after @, and file names. Every switch and long option of the program's usage text is
# offered.
# Usage: completion_test.sh COMPLETION_FILE QUILLET_EXE
set -euo pipefail
completion=$(realpath "$1")
exe=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch notes.txt todo.txt words.lst

# shellcheck source=/dev/null
source "$completion"
complete -p quillet >/dev/null || { echo "no completion registered for quillet" >&2; exit 1; }
failed=0
while IFS='|' read -r word expected; do
  COMP_WORDS=("$exe" "$word")
  COMP_CWORD=1
  COMP_LINE="quillet $word"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _quillet || true
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  want=$(tr ' ' '\n' <<<"$expected" | sort | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "quillet $word<Tab>: got '$got', expected '$want'" >&2
    failed=1
  fi
done <<'CASES' # after "=", which breaks words in bash, only the value is completed
-p|-pl -pg -pa
-i|-ia -i1 -i2
-P|-Pn -Pi -Pf -PTOFF -PTON
-PT|-PTOFF -PTON
-o|-oPRN -o- -onotes.txt -otodo.txt -owords.lst
-on|-onotes.txt
--vers|--version
--pap|--paper=
--paper=l|legal letter
--page-breaks=f|form-feeds
--output=n|notes.txt
-s|-s
@w|@words.lst
t|todo.txt
CASES

offered_after() {
  COMP_WORDS=("$exe" "$1")
  COMP_CWORD=1
  COMP_LINE="quillet $1"
  COMP_POINT=${#COMP_LINE}
  _quillet || true
  printf '%s\n' "${COMPREPLY[@]}"
}
offered=$(offered_after -; offered_after --)
# The switches of the usage text: the leading words of each line that starts with " -",
# without their value placeholders (-Fxxx gives -F).
usage=$("$exe" --help | grep '^ -' |
  sed -E 's/^ ((-[^ ,]+,? ?)+).*/\1/' | tr ' ,' '\n\n' | grep '^-')
[ -n "$usage" ] || { echo "no switch found in the usage text" >&2; exit 1; }
long=$("$exe" --help | grep -oE -- '--[a-z][a-z-]*=?' | sort -u)
for word in $usage $long --help --version; do
  case $word in
    -PT* | --*) key=${word%%=*}${word//[^=]/} ;;
    *) key=${word:0:2} ;;
  esac
  if ! grep -qxF -- "$key" <<<"$offered"; then
    echo "the completion does not offer $key" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "completion ok"
