#!/usr/bin/env bash
# Builds Quillet on a fresh Debian machine and prints the bundled sample into sample.ps:
# installs the build packages when they are missing (as root or through sudo), configures a
# Release build without the tests in build/, builds it and runs it on samples/sample.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/ensure_packages.sh g++ cmake make libncurses-dev pkg-config \
  zlib1g-dev libbz2-dev liblzma-dev libzstd-dev libdeflate-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF >/dev/null
cmake --build build -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}"
build/quillet -osample.ps samples/sample.txt
echo "Wrote sample.ps; the program is build/quillet (cmake --install build to install it)."
