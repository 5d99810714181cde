// Writes the benchmark corpus to a file: make_corpus [--utf8|--languages] SIZE OUT [SEED],
// SIZE in bytes with an optional k, M or G suffix (powers of 1000). The file has exactly SIZE
// bytes; --utf8 writes the UTF-8 corpus, --languages the languages corpus (see corpus.h),
// whose last line is cut at a character's start.

#include "corpus.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool parseNumber(const char* text, uint64_t& value, bool allowSuffix) {
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *text == '-') {
        return false;
    }
    uint64_t unit = 1;
    if (allowSuffix && *end != '\0' && end[1] == '\0') {
        switch (*end) {
        case 'k':
        case 'K':
            unit = 1000;
            break;
        case 'M':
            unit = 1000 * 1000;
            break;
        case 'G':
            unit = 1000 * 1000 * 1000;
            break;
        default:
            return false;
        }
    } else if (*end != '\0') {
        return false;
    }
    value = v * unit;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    uint64_t size = 0;
    uint64_t seed = 1;
    const bool utf8 = argc > 1 && std::strcmp(argv[1], "--utf8") == 0;
    const bool languages = argc > 1 && std::strcmp(argv[1], "--languages") == 0;
    if (utf8 || languages) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4 || !parseNumber(argv[1], size, true) ||
        (argc == 4 && !parseNumber(argv[3], seed, false))) {
        std::fprintf(stderr, "usage: make_corpus [--utf8|--languages] SIZE[k|M|G] OUT [SEED]\n");
        return 2;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "make_corpus: cannot create %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    // Written in blocks of about 1 MB, so a 500 MB corpus needs no 500 MB of memory.
    bench::CorpusWriter writer(seed, languages ? bench::CorpusKind::Languages
                                     : utf8    ? bench::CorpusKind::Utf8
                                               : bench::CorpusKind::CodePage);
    std::string block;
    uint64_t written = 0;
    bool ok = true;
    while (ok && written < size) {
        block.clear();
        while (block.size() < (1u << 20) && written + block.size() < size) {
            writer.appendLine(block);
        }
        size_t n = block.size();
        if (written + n > size) {
            n = static_cast<size_t>(size - written);
            // A character the end cuts becomes blanks, so the file stays UTF-8.
            size_t lead = n;
            while ((utf8 || languages) && lead > 0 &&
                   (static_cast<unsigned char>(block[lead]) & 0xC0) == 0x80) {
                --lead;
            }
            if (lead < n && (static_cast<unsigned char>(block[n]) & 0xC0) == 0x80) {
                std::fill(block.begin() + static_cast<long>(lead),
                          block.begin() + static_cast<long>(n), ' ');
            }
        }
        ok = std::fwrite(block.data(), 1, n, out) == n;
        written += n;
    }
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "make_corpus: cannot write %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    return 0;
}
