// Microbenchmarks of the text side of the printing path: the line reader (TextInput in DOS
// text mode under DynString::readLine, chunks of 81 bytes as printing uses them) and tab
// expansion.

#include "bench_main.h"
#include "corpus.h"

#include "support/blocks.h"
#include "support/dyn_string.h"
#include "support/text_input.h"

#include <string>
#include <vector>

namespace {

const std::string& corpus() {
    static const std::string text = bench::makeCorpus(bench::corpusBytes());
    return text;
}

// The corpus lines that hold a tab, without their line feeds.
const std::vector<std::string>& tabbedLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> found;
        const std::string& text = corpus();
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            std::string line = text.substr(start, end - start);
            if (line.find('\t') != std::string::npos) {
                found.push_back(line);
            }
            start = end + 1;
        }
        return found;
    }();
    return lines;
}

// Every line of the corpus, taking form feeds between lines as the page loop does.
void BM_ReadLine(benchmark::State& state) {
    const std::string& text = corpus();
    TextInput in;
    DynString line(81);
    size_t lines = 0;
    for (auto _ : state) {
        in.openMemory(text.data(), text.size());
        for (;;) {
            if (in.peek() == '\f') {
                in.get();
                continue;
            }
            line.readLine(in);
            if (in.failed()) {
                break;
            }
            benchmark::DoNotOptimize(line.c_str());
            ++lines;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadLine);

// Expands the tabs of every tabbed line, each copied into an 81-byte line buffer first (0:
// 16-byte blocks, 1: 32-byte blocks where the processor has them).
void BM_ExpandTabs(benchmark::State& state) {
    const std::vector<std::string>& lines = tabbedLines();
    const BlockWidthScope width(state.range(0) != 0);
    if (width.wide() != (state.range(0) != 0)) {
        state.SkipWithError("no 32-byte blocks on this processor");
        return;
    }
    DynString line(81);
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : lines) {
            line.assign(text.data(), static_cast<uint32_t>(text.size()));
            line.expandTabs(8);
            benchmark::DoNotOptimize(line.c_str());
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ExpandTabs)->Arg(0)->Arg(1)->ArgName("wide");

} // namespace

QUILLET_BENCH_MAIN()
