#!/usr/bin/env bash
# The Debian package as the README's recipe makes it (its cmake commands, run here into a
# temporary build directory): the usual control fields, exactly the expected files, no
# lintian error and no lintian warning the README does not list with its reason; unpacked,
# its program prints the sample.
# Usage: package_test.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

# The recipe: the README's command lines that build build-deb, in the source directory.
recipe=$(grep -E '^    (cmake|\(cd) .*build-deb' "$source/README.md" | sed 's/^    //')
[ "$(wc -l <<<"$recipe")" -ge 2 ] || fail "no package recipe found in README.md: $recipe"
(cd "$source" && bash -euo pipefail -c "${recipe//build-deb/$work/build-deb}") \
  >"$work/recipe.log" 2>&1 || { cat "$work/recipe.log" >&2; fail "the README's recipe failed"; }
debs=("$work"/build-deb/quillet_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "the recipe made no single .deb: ${debs[*]}"
deb=${debs[0]}
# The README's install command names the file the recipe makes.
install_line=$(grep -E '^    apt install \./build-deb/' "$source/README.md" | head -1)
[ -n "$install_line" ] || fail "README.md has no 'apt install ./build-deb/...' line"
pattern=${install_line##* ./}
compgen -G "$work/${pattern}" >/dev/null || fail "README's $pattern does not name $(basename "$deb")"

for field in Package Version Architecture Maintainer Depends Description; do
  value=$(dpkg-deb -f "$deb" "$field")
  [ -n "$value" ] || fail "the package has no $field field"
done
[ "$(dpkg-deb -f "$deb" Package)" = quillet ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "version: $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "architecture: $(dpkg-deb -f "$deb" Architecture)"
# The recipe links the shared C++ run-time, ncursesw and the compression libraries, so the
# package depends on them.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libstdc++6 libncursesw6 zlib1g libbz2-1.0 liblzma5 libzstd1; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# Exactly these files (directories aside), with these modes.
expected="-rwxr-xr-x ./usr/bin/quillet
-rwxr-xr-x ./usr/lib/cups/filter/texttoquillet
-rw-r--r-- ./usr/share/bash-completion/completions/quillet
-rw-r--r-- ./usr/share/cups/mime/quillet.convs
-rw-r--r-- ./usr/share/doc/quillet/LICENSE
-rw-r--r-- ./usr/share/doc/quillet/README.md
-rw-r--r-- ./usr/share/doc/quillet/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/quillet/copyright
-rw-r--r-- ./usr/share/doc/quillet/quillet.cfg
-rw-r--r-- ./usr/share/man/man1/quillet.1.gz
-rw-r--r-- ./usr/share/man/man8/texttoquillet.8.gz"
listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $6}' | sort -k2)
diff -u <(echo "$expected") <(echo "$listing") >&2 || fail "the package's file list differs (above)"

# lintian: no error; each warning listed in the README (as `tag`) with its reason.
if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
  if grep -q '^E: ' "$work/lintian.txt"; then
    cat "$work/lintian.txt" >&2
    fail "lintian found errors"
  fi
  for tag in $(sed -n 's/^W: [^ ]* \([^ ]*\).*/\1/p' "$work/lintian.txt" | sort -u); do
    grep -q "\`$tag\`" "$source/README.md" ||
      fail "lintian warns $tag, which README.md does not list: $(cat "$work/lintian.txt")"
  done
  lintian_note="lintian: $(grep -c '^W: ' "$work/lintian.txt" || true) listed warnings"
else
  lintian_note=""
fi

dpkg-deb -x "$deb" "$work/root"
cd "$work"
HOME="$work" "$work/root/usr/bin/quillet" -osample.ps "$source/samples/sample.txt" >/dev/null
head -c 15 sample.ps | grep -qx '%!PS-Adobe-2.0' || fail "the unpacked program wrote no document"
grep -q '^%%Trailer' sample.ps || fail "the document has no trailer"
for page in usr/share/man/man1/quillet.1.gz usr/share/man/man8/texttoquillet.8.gz; do
  zcat "$work/root/$page" | grep -q '^\.TH ' || fail "$page is not a compressed manual page"
done
if [ -z "$lintian_note" ]; then
  # Exit status 77: CTest shows the test as skipped, with this reason.
  echo "package ok: $(basename "$deb"), but not checked with lintian: it is not installed"
  exit 77
fi
echo "package ok: $(basename "$deb"); $lintian_note"
