// Benchmarks of reading options: a configuration file of many short words and one of a
// single long word, each at two sizes, the second twice the first. Reading must take time in
// proportion to the size of the file: the doubling check fails the run (exit status 1) when
// the doubled file takes three times as long or more (quadratic reading takes four times).
// The check applies from --corpus_bytes=1000000 up (the default is 4 MB), where the times are
// well above the noise; smaller runs (the build's smoke test) only report the ratio.

#include "bench_main.h"

#include "options/arg_file.h"
#include "support/dyn_string.h"
#include "support/ptr_array.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

enum Shape { kManyWords, kOneWord };

// The fastest iteration seen for each shape at each size (1: half size, 2: full size), in
// seconds.
double fastest[2][3] = {};

// The configuration text of a shape, about bytes long.
std::string configText(Shape shape, uint64_t bytes) {
    std::string text;
    text.reserve(bytes + 64);
    if (shape == kOneWord) {
        text.assign(bytes, 'w');
        return text;
    }
    // 16 words of 3 bytes per line, as a long hand-written configuration would be.
    while (text.size() < bytes) {
        for (int i = 0; i < 16; ++i) {
            text += i == 15 ? "-n\n" : "-n ";
        }
    }
    return text;
}

// Writes the text to a temporary file; its path, or empty when it cannot be written.
std::string writeTemp(const std::string& text) {
    char name[] = "/tmp/quillet-bench-cfg-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0) {
        return "";
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(name);
            return "";
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return name;
}

// Reads a configuration file of the shape at half the corpus size (range 1) or the whole
// corpus size (range 2).
void BM_ReadConfig(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const int64_t half = state.range(1);
    const uint64_t bytes = bench::corpusBytes() / 2 * static_cast<uint64_t>(half);
    const std::string path = writeTemp(configText(shape, bytes));
    if (path.empty()) {
        bench::fail(state, "cannot write the configuration file");
        return;
    }
    double best = 0;
    int64_t words = 0;
    for (auto _ : state) {
        OwningPtrArray<DynString> tokens(1, 8);
        const auto start = std::chrono::steady_clock::now();
        const bool found = readArgFile(path.c_str(), "", tokens);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!found) {
            bench::fail(state, "the configuration file was not read");
            break;
        }
        best = best == 0 || took.count() < best ? took.count() : best;
        words = tokens.count();
    }
    ::unlink(path.c_str());
    fastest[shape][half] = best;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_ReadConfig)
    ->ArgNames({"oneWord", "size"})
    ->Args({kManyWords, 1})
    ->Args({kManyWords, 2})
    ->Args({kOneWord, 1})
    ->Args({kOneWord, 2})
    ->Unit(benchmark::kMillisecond);

// The doubling check over the fastest times of BM_ReadConfig (which runs first).
void BM_DoublingCheck(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const double ratio = fastest[shape][1] > 0 ? fastest[shape][2] / fastest[shape][1] : 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ratio);
    }
    state.counters["ratio"] = ratio;
    if (bench::corpusBytes() >= 1000000 && (ratio == 0 || ratio >= 3.0)) {
        bench::fail(state, "doubling the configuration file did not keep reading linear");
    }
}
BENCHMARK(BM_DoublingCheck)->ArgName("oneWord")->Arg(kManyWords)->Arg(kOneWord)->Iterations(1);

} // namespace

QUILLET_BENCH_MAIN()
