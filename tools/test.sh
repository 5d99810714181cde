#!/usr/bin/env bash
# Installs what the test suite needs (Debian packages, as root), checks the formatting and
# runs clang-tidy on the sources, builds Quillet twice
# (warnings as errors; AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test,
# then runs the fuzz targets (clang) for a bounded time. The first build has the plain block
# kernels of the line path and the second the SSE2 and AVX2 ones, so every width is
# compiled and tested.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev
          pkg-config zlib1g-dev libbz2-dev liblzma-dev libzstd-dev gzip bzip2 xz-utils zstd
          libdeflate-dev ghostscript poppler-utils psutils qpdf tmux locales python3
          cups cups-client printer-driver-cups-pdf
          clang libclang-rt-14-dev clang-format clang-tidy
          mandoc dpkg-dev lintian)
tools/ensure_packages.sh "${packages[@]}"

# Every source file keeps the repository's .clang-format.
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
fi

jobs=$(nproc 2>/dev/null || echo 2)

# clang-tidy (the checks of .clang-tidy) finds nothing in src/: it reads the compilation
# database of a Debug configuration (configured only, nothing is built for it) and runs
# on every source file in parallel; the findings are shown only when there are any.
cmake -S . -B build-tidy -DCMAKE_BUILD_TYPE=Debug -DQUILLET_WERROR=ON >/dev/null
tidy_log=$(mktemp)
if ! run-clang-tidy -p build-tidy -j"$jobs" -quiet "^$(pwd -P)/src/" >"$tidy_log" 2>&1; then
  grep -v -e '^clang-tidy' -e 'warnings generated' "$tidy_log" >&2 || true
  echo "test.sh: clang-tidy found problems in src/" >&2
  exit 1
fi
rm -f "$tidy_log"

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DQUILLET_WERROR=ON -DQUILLET_BENCH=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

run_suite build-test -DQUILLET_PLAIN_BLOCKS=ON
# A leak must fail the sanitizer run: make sure LeakSanitizer is really at work here (it
# can be unavailable, for example under a tracer), or the run below would prove nothing.
leak_check=$(mktemp -d)
printf '#include <cstdlib>\nint main() { void* p = std::malloc(64); p = nullptr; return 0; }\n' \
  >"$leak_check/leak.cpp"
g++ -fsanitize=address,undefined -o "$leak_check/leak" "$leak_check/leak.cpp"
if (ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 "$leak_check/leak"; exit $?) 2>/dev/null; then
  echo "test.sh: LeakSanitizer does not report leaks on this machine" >&2
  exit 1
fi
rm -rf "$leak_check"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-sanitize -DQUILLET_SANITIZE=ON
# Every fuzz target for a bounded time (they run side by side); any crash, leak or broken
# property fails the run and keeps the input under build-fuzz/fuzz-work/artifacts.
fuzz/run.sh "${FUZZ_SECONDS:-45}"
echo "All tests passed."
