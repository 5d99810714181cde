#!/usr/bin/env bash
# `cpack -G DEB` makes a Debian package with the usual control fields; unpacked, its program
# prints the sample.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

for field in Package Version Architecture Maintainer Depends Description; do
  value=$(dpkg-deb -f "$deb" "$field")
  [ -n "$value" ] || fail "the package has no $field field"
done
[ "$(dpkg-deb -f "$deb" Package)" = quillet ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version: $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "architecture: $(dpkg-deb -f "$deb" Architecture)"
# A default build links the shared C++ run-time and ncursesw, so the package depends on them.
if grep -q '^QUILLET_STATIC_RUNTIME:BOOL=OFF' "$build/CMakeCache.txt" &&
   grep -q '^QUILLET_SANITIZE:BOOL=OFF' "$build/CMakeCache.txt"; then
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libstdc++6 libncursesw6; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
  done
fi

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
listing=$(dpkg-deb -c "$deb")
for f in bin/quillet share/man/man1/quillet.1 share/doc/quillet/README.md \
         share/doc/quillet/LICENSE share/doc/quillet/quillet.cfg; do
  grep -q " \.$prefix/$f\$" <<<"$listing" || fail "the package lacks $prefix/$f"
done

dpkg-deb -x "$deb" "$work/root"
cd "$work"
HOME="$work" "$work/root$prefix/bin/quillet" -osample.ps "$source/samples/sample.txt" >/dev/null
head -c 15 sample.ps | grep -qx '%!PS-Adobe-2.0' || fail "the unpacked program wrote no document"
grep -q '^%%Trailer' sample.ps || fail "the document has no trailer"
echo "package ok: $(basename "$deb")"
