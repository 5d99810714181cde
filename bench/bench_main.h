#pragma once
// The main function shared by the benchmark programs. Besides Google Benchmark's own flags it
// takes --corpus_bytes=N, the size of the in-memory corpus the benchmarks work on (default
// 4 MB; the build's smoke test uses a tiny one).

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// The corpus size chosen on the command line.
uint64_t corpusBytes();
// Takes --corpus_bytes out of argv (false for a malformed value).
bool takeCorpusFlag(int& argc, char** argv);
// Marks the run failed (the program then exits with status 1) and skips the benchmark.
void fail(benchmark::State& state, const char* why);
// True once fail() was called.
bool failed();

} // namespace bench

#define QUILLET_BENCH_MAIN()                                                                       \
    int main(int argc, char** argv) {                                                              \
        if (!bench::takeCorpusFlag(argc, argv)) {                                                  \
            return 2;                                                                              \
        }                                                                                          \
        benchmark::Initialize(&argc, argv);                                                        \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {                                  \
            return 1;                                                                              \
        }                                                                                          \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return bench::failed() ? 1 : 0;                                                            \
    }
