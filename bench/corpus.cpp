#include "corpus.h"

namespace bench {

namespace {

const char* const kWords[] = {
    "the",     "of",      "and",     "to",       "in",      "is",         "that",   "for",
    "printer", "page",    "line",    "file",     "text",    "value",      "return", "int",
    "if",      "else",    "while",   "struct",   "buffer",  "count",      "total",  "report",
    "January", "invoice", "amount",  "customer", "address", "PostScript", "margin", "header",
    "x",       "y",       "i",       "0",        "1",       "42",         "3.14",   "1995",
    "=",       "+",       "-",       "*",        ";",       ",",          ":",      "--",
    "printf",  "main",    "void",    "char",     "static",  "const",      "DOS",    "C:",
    "readme",  "config",  "quillet", "output",   "copy",    "delete",     "window", "screen",
};
constexpr uint32_t kWordCount = std::size(kWords);

// High bytes as they appear in PC text: accents, box drawing and blocks.
const unsigned char kHighBytes[] = {0x82, 0x84, 0x8A, 0x94, 0x81, 0xA0, 0xA4, 0xE1,
                                    0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9, 0xDB, 0xB0};

constexpr size_t kMaxLine = 120;

} // namespace

// splitmix64: small, fast and fully specified.
uint64_t CorpusWriter::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t CorpusWriter::below(uint32_t n) {
    return static_cast<uint32_t>(((next() >> 32) * n) >> 32);
}

void CorpusWriter::appendLine(std::string& out) {
    const size_t start = out.size();
    const uint32_t kind = below(100);
    if (kind >= 8) { // 8 in 100 lines are empty
        // Mostly prose and code widths, a tail of long lines up to the maximum.
        const size_t target = kind < 85 ? 20 + below(60) : 60 + below(61);
        if (below(4) == 0) {
            out.append(1 + below(3), '\t'); // indented code
        }
        while (out.size() - start < target) {
            const uint32_t r = below(100);
            if (r < 3) {
                out += '(';
                out += kWords[below(kWordCount)];
                out += ')';
            } else if (r < 5) {
                out += '\\';
            } else if (r < 8) {
                out += static_cast<char>(kHighBytes[below(sizeof kHighBytes)]);
            } else if (r < 10) {
                out += '\t';
            } else {
                out += kWords[below(kWordCount)];
            }
            out += ' ';
        }
        if (out.size() - start > kMaxLine) {
            out.resize(start + kMaxLine);
        }
    }
    if (below(500) == 0) {
        out += '\f';
    }
    out += '\n';
}

std::string makeCorpus(uint64_t size, uint64_t seed) {
    CorpusWriter writer(seed);
    std::string text;
    text.reserve(static_cast<size_t>(size) + kMaxLine + 2);
    while (text.size() < size) {
        writer.appendLine(text);
    }
    text.resize(static_cast<size_t>(size));
    return text;
}

} // namespace bench
