#pragma once
// The benchmark corpus: reproducible text of the kind users print. The same seed and size
// give the same bytes on every machine (own generator, no library distributions).
//
// Lines of 0 to 120 characters made of words, with tabs, parentheses and backslashes, some
// bytes 128 to 255 (accents and line drawing of the PC code pages) and a form feed now and
// then (about one line in 500).

#include <cstdint>
#include <string>

namespace bench {

// Produces the corpus as a stream of lines.
class CorpusWriter {
  public:
    explicit CorpusWriter(uint64_t seed) : state_(seed) {}
    // Appends the next line, with its line feed (and a form feed before it now and then).
    void appendLine(std::string& out);

  private:
    uint64_t next();
    uint32_t below(uint32_t n);
    uint64_t state_;
};

// The first `size` bytes of the corpus of `seed` (the last line may be cut).
std::string makeCorpus(uint64_t size, uint64_t seed = 1);

} // namespace bench
