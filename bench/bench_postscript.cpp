// Microbenchmarks of the PostScript side of the printing path: the string writer, one whole
// page and a whole document of the corpus (code page and UTF-8; and as a PDF), each through
// PrintJob::printFile on a real file, with default settings and with headers and line numbers (-b).
// The document goes to a stream that discards it, so only Quillet's own work is measured.

#include "bench_main.h"
#include "corpus.h"

#include "options/print_options.h"
#include "postscript/print_job.h"
#include "postscript/ps_string.h"
#include "support/blocks.h"
#include "support/out_stream.h"
#include "support/text_decoder.h"
#include "support/text_input.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Counts what it is given and drops it.
class DiscardStream : public OutStream {
  public:
    ~DiscardStream() override { close(); }
    size_t bytes = 0;

  protected:
    int sinkWrite(const char*, size_t n) override {
        bytes += n;
        return 0;
    }
};

// A file in the temporary directory, removed at exit.
class TempText {
  public:
    explicit TempText(const std::string& text) : size_(text.size()) {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir && *dir ? dir : "/tmp") + "/quillet-bench-XXXXXX";
        int fd = ::mkstemp(path_.data());
        if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size())) {
            std::perror("quillet bench: temporary file");
            std::exit(1);
        }
        ::close(fd);
    }
    ~TempText() { ::unlink(path_.c_str()); }
    const char* path() const { return path_.c_str(); }
    size_t size() const { return size_; }

  private:
    std::string path_;
    size_t size_;
};

// The corpus lines without form feeds, as many as fill one default page (66).
const TempText& pageFile() {
    static const TempText file([] {
        bench::CorpusWriter writer(1);
        std::string text;
        std::string line;
        for (int lines = 0; lines < 66;) {
            line.clear();
            writer.appendLine(line);
            if (line.find('\f') == std::string::npos) {
                text += line;
                ++lines;
            }
        }
        return text;
    }());
    return file;
}

// The corpus, or with utf8 the UTF-8 corpus of the same size.
const TempText& corpusFile(bool utf8) {
    static const TempText codePage(bench::makeCorpus(bench::corpusBytes()));
    static const TempText unicode(bench::makeCorpus(bench::corpusBytes(), 1, true));
    return utf8 ? unicode : codePage;
}

// Every corpus line as printing writes it: the whole string with its "out" tail, from a line
// buffer with slack after the text (0: 16-byte blocks, 1: 32-byte blocks where the processor
// has them).
void BM_StringWriter(benchmark::State& state) {
    const std::string text = bench::makeCorpus(bench::corpusBytes());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line(text, start, end - start);
        line.append(TextInput::kSlack, ' ');
        lines.push_back(std::move(line));
        start = end + 1;
    }
    const BlockWidthScope width(state.range(0) != 0);
    if (width.wide() != (state.range(0) != 0)) {
        state.SkipWithError("no 32-byte blocks on this processor");
        return;
    }
    DiscardStream out;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            writePaddedStringThen(out, line.data(), line.size() - TextInput::kSlack, "out\n", 4);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StringWriter)->Arg(0)->Arg(1)->ArgName("wide");

void setMode(PrintOptions& options, int64_t both) {
    options.outputName.assign("bench.ps");
    options.headersAndNumbers = both != 0 ? 1 : 0;
    options.lastPage = 32767;
}

// Prints `path` once per iteration into a discarding stream (a PDF with pdf).
void printRepeatedly(benchmark::State& state, const char* path, size_t inputBytes,
                     const DocumentContext& context = {}, bool pdf = false) {
    PrintOptions options;
    setMode(options, state.range(0));
    options.pdf = pdf ? 1 : 0;
    DiscardStream out;
    PrintJob job(options, out, context); // no progress stream: nothing is shown
    for (auto _ : state) {
        if (!job.printFile(path)) {
            bench::fail(state, "printFile failed");
            break;
        }
    }
    out.flush();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inputBytes));
    // Document bytes per second, to compare with the input rate.
    state.counters["out_rate"] =
        benchmark::Counter(static_cast<double>(out.bytes), benchmark::Counter::kIsRate);
}

// One default page of 66 corpus lines (0: default settings, 1: -b).
void BM_WholePage(benchmark::State& state) {
    printRepeatedly(state, pageFile().path(), pageFile().size());
}
BENCHMARK(BM_WholePage)->Arg(0)->Arg(1)->ArgName("b");

// The whole corpus as one document body (b: -b; utf8: the UTF-8 corpus, read as UTF-8).
void BM_Document(benchmark::State& state) {
    const TempText& file = corpusFile(state.range(1) != 0);
    printRepeatedly(state, file.path(), file.size());
}
BENCHMARK(BM_Document)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"b", "utf8"})
    ->Unit(benchmark::kMillisecond);

// The code-page corpus as the pages of a PDF (b: -b): content streams compressed on the
// worker threads as the pages are made. The out_rate counts the compressed bytes.
void BM_PdfDocument(benchmark::State& state) {
    const TempText& file = corpusFile(false);
    printRepeatedly(state, file.path(), file.size(), {}, true);
}
BENCHMARK(BM_PdfDocument)->Arg(0)->Arg(1)->ArgName("b")->Unit(benchmark::kMillisecond);

// The code-page corpus read as an 8-bit character set (QUILLET_ENCODING=iso-8859-1), each
// byte decoded to its character and printed as Unicode text is.
void BM_DocumentByteCharset(benchmark::State& state) {
    DocumentContext context;
    context.encoding = charsetNamed("iso-8859-1").value_or(EncodingSetting::Auto);
    const TempText& file = corpusFile(false);
    printRepeatedly(state, file.path(), file.size(), context);
}
BENCHMARK(BM_DocumentByteCharset)->Arg(0)->Arg(1)->ArgName("b")->Unit(benchmark::kMillisecond);

} // namespace

QUILLET_BENCH_MAIN()
