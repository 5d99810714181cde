#pragma once
// The benchmark corpus: reproducible text of the kind users print. The same seed and size
// give the same bytes on every machine (own generator, no library distributions).
//
// Lines of 0 to 120 characters made of words, with tabs, parentheses and backslashes, some
// bytes 128 to 255 (accents and line drawing of the PC code pages) and a form feed now and
// then (about one line in 500).
//
// The UTF-8 corpus of a seed has the same lines in characters, with the accents and line
// drawing as UTF-8 characters and a few words spelt with accents (résumé, Größen, ...), so
// its lines are longer in bytes and a corpus of the same size holds fewer of them.
//
// The languages corpus is UTF-8 text in many scripts: lines of 20 to 100 characters, each in
// one language (German, French, Spanish, Portuguese, Italian, Danish, Swedish, Icelandic,
// Polish, Czech, Hungarian, Romanian, Turkish, Lithuanian, Latvian, Croatian, Greek, Russian,
// Ukrainian, Bulgarian, Serbian), made of its words, and an empty line now and then.

#include <cstdint>
#include <string>

namespace bench {

// Produces the corpus as a stream of lines.
// Which corpus a writer makes.
enum class CorpusKind { CodePage, Utf8, Languages };

class CorpusWriter {
  public:
    // utf8: write the UTF-8 corpus of the seed.
    explicit CorpusWriter(uint64_t seed, bool utf8 = false)
        : state_(seed), utf8_(utf8), languages_(false) {}
    CorpusWriter(uint64_t seed, CorpusKind kind)
        : state_(seed), utf8_(kind != CorpusKind::CodePage),
          languages_(kind == CorpusKind::Languages) {}
    // Appends the next line, with its line feed (and a form feed before it now and then).
    void appendLine(std::string& out);

  private:
    uint64_t next();
    uint32_t below(uint32_t n);
    // Word `index` of the word list (spelt with accents in the UTF-8 corpus).
    const char* word(uint32_t index) const;
    // Appends text, counting its UTF-8 continuation bytes.
    void append(std::string& out, const char* text);
    // appendLine for the languages corpus.
    void appendLanguageLine(std::string& out);
    uint64_t state_;
    bool utf8_;
    bool languages_;
    size_t continuations_ = 0; // UTF-8 continuation bytes of the line being written
};

// The first `size` bytes of the corpus of `seed` (the last line may be cut), with utf8 the
// UTF-8 corpus.
std::string makeCorpus(uint64_t size, uint64_t seed = 1, bool utf8 = false);

} // namespace bench
