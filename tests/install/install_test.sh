#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts the program, the manual page and the
# documents in the GNU places, and the installed program prints.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/stage" >/dev/null
for f in bin/quillet share/man/man1/quillet.1.gz share/man/man8/texttoquillet.8.gz \
         share/doc/quillet/README.md share/doc/quillet/LICENSE share/doc/quillet/copyright \
         share/doc/quillet/quillet.cfg share/bash-completion/completions/quillet \
         lib/cups/filter/texttoquillet share/cups/mime/quillet.convs; do
  [ -f "$work/stage/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
[ -x "$work/stage/bin/quillet" ] || { echo "bin/quillet is not executable" >&2; exit 1; }
for page in man1/quillet.1.gz man8/texttoquillet.8.gz; do
  if zcat "$work/stage/share/man/$page" | grep -n '@[A-Z_]*@'; then
    echo "the installed manual page $page holds unreplaced placeholders" >&2
    exit 1
  fi
done

# The version comes from project() in CMakeLists.txt.
version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
shown=$("$work/stage/bin/quillet" --version)
[ "$shown" = "Quillet v$version" ] || { echo "--version says '$shown', not $version" >&2; exit 1; }

# The example configuration file is one the program accepts as it is.
cd "$work"
cp "$work/stage/share/doc/quillet/quillet.cfg" QUILLET.CFG
HOME="$work" "$work/stage/bin/quillet" -osample.ps "$source/samples/sample.txt" >console.txt
head -c 15 sample.ps | grep -qx '%!PS-Adobe-2.0' || { echo "no document written" >&2; exit 1; }
echo "install tree ok"
