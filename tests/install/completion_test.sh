#!/usr/bin/env bash
# The bash completion offers quillet's switches as one word with their values (-pa, -Pf),
# the output's PRN and - beside file names, response files after @, and file names.
# Usage: completion_test.sh COMPLETION_FILE
set -euo pipefail
completion=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch notes.txt todo.txt words.lst

# shellcheck source=/dev/null
source "$completion"
complete -p quillet >/dev/null || { echo "no completion registered for quillet" >&2; exit 1; }
failed=0
while IFS='|' read -r word expected; do
  COMP_WORDS=(quillet "$word")
  COMP_CWORD=1
  COMPREPLY=()
  _quillet
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  want=$(tr ' ' '\n' <<<"$expected" | sort | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "quillet $word<Tab>: got '$got', expected '$want'" >&2
    failed=1
  fi
done <<'CASES'
-p|-pl -pg -pa
-i|-ia -i1 -i2
-P|-Pn -Pi -Pf -PTOFF -PTON
-PT|-PTOFF -PTON
-o|-oPRN -o- -onotes.txt -otodo.txt -owords.lst
-on|-onotes.txt
--v|--version
--|--help --version
-s|-s
@w|@words.lst
t|todo.txt
CASES
[ "$failed" = 0 ] || exit 1
echo "completion ok"
