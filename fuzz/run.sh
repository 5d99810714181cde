#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# LeakSanitizer) in their own build directory and runs each for a bounded time, all at once.
# Fails when any target finds a crash, a leak, a timeout or a broken property; the input that
# did it is kept under the work directory's artifacts/ and named in the output.
#
#   fuzz/run.sh [SECONDS] [TARGET...]     (default: 60 seconds, every target)
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_WORK_DIR (default BUILD/fuzz-work).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=${FUZZ_BUILD_DIR:-build-fuzz}
work=${FUZZ_WORK_DIR:-$build/fuzz-work}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQUILLET_FUZZ=ON -DQUILLET_TESTS=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi
existing=()
for t in "${targets[@]}"; do
  if [ -f "fuzz/$t.cpp" ]; then
    existing+=("$t")
  else
    echo "run.sh: no fuzz target $t" >&2
    exit 2
  fi
done
rm -rf "$work"
mkdir -p "$work/artifacts"
work=$(cd "$work" && pwd) # absolute: a target may change its working directory
if ! cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target "${existing[@]}" \
  >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${existing[@]}"; do
  # A private copy of the seeds: new inputs the fuzzer keeps never enter the repository.
  mkdir -p "$work/corpus/$t"
  cp fuzz/corpus/"$t"/* "$work/corpus/$t/"
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/$t-" "$work/corpus/$t" \
    >"$work/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!existing[@]}"; do
  t=${existing[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$') runs, no failure"
  else
    failed=1
    echo "fuzz $t: FAILED (log $work/$t.log)" >&2
    tail -n 60 "$work/$t.log" >&2
  fi
done
if ls "$work"/artifacts/* >/dev/null 2>&1; then
  echo "Inputs kept:" >&2
  ls -1 "$work"/artifacts/* >&2
  failed=1
fi
exit $failed
