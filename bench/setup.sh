# Shared by the benchmark scripts (sourced, not run): the Release build they measure and the
# place their documents go. Expects root (the repository), work and outdir (empty: choose).

# Builds quillet and make_corpus as the README's tables were measured, with the C++ run-time
# and curses linked in, into $root/build-bench; sets build and quillet.
build_bench_programs() {
  build=$root/build-bench
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLET_BENCH=ON \
    -DQUILLET_STATIC_RUNTIME=ON >/dev/null
  cmake --build "$build" -j"$(nproc)" --target quillet make_corpus >/dev/null
  quillet=$build/quillet
}

# Makes the work directory and the documents' directory: in memory (/dev/shm) when it is a
# memory file system, so that disk write-back does not throttle whichever tool runs, else the
# work directory; outdir becomes an absolute path.
choose_outdir() {
  mkdir -p "$work"
  if [ -z "$outdir" ]; then
    if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then
      outdir=/dev/shm/quillet-bench
    else
      outdir=$work
    fi
  fi
  mkdir -p "$outdir"
  outdir=$(cd "$outdir" && pwd)
}
