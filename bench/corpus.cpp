/*
 * Generates reproducible text line by line from a seeded 64-bit generator. Every choice, such as a
 * line's length or its next piece, draws from the same state, so the number and order of draws
 * decide all the bytes that follow. The code-page and UTF-8 forms make the same draws and differ
 * only in the bytes they write, which is why lengths are counted in characters. The languages form
 * has a line routine of its own. makeCorpus appends lines until it has enough bytes, then cuts the
 * text to size.
 */
#include "corpus.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace bench {

namespace {

// The order matters: words are drawn by index and kAccentedWords refers to them by position (23 is
// "report", spelt résumé). Inserting or moving a word changes the corpus of every seed and can
// attach an accented spelling to the wrong word.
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

// The words the UTF-8 corpus spells with accents, by their index in kWords.
struct AccentedWord {
    uint32_t index;
    const char* text;
};
// Each as long in characters as the word it replaces, so both corpora have the same lines.
const AccentedWord kAccentedWords[] = {
    {23, "résumé"}, {24, "Février"}, {26, "Größen"}, {27, "crédités"}, {28, "façades"},
    {30, "marché"}, {31, "señora"},  {61, "éditer"}, {62, "élèves"},
};

// High bytes as they appear in PC text: accents, box drawing and blocks.
const unsigned char kHighBytes[] = {0x82, 0x84, 0x8A, 0x94, 0x81, 0xA0, 0xA4, 0xE1,
                                    0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9, 0xDB, 0xB0};
// The same characters in UTF-8 (code page 437: é ä è ö ü á ñ ß │ ─ ┌ ┐ └ ┘ █ ░).
const char* const kHighUtf8[] = {"é", "ä", "è", "ö", "ü", "á", "ñ", "ß",
                                 "│", "─", "┌", "┐", "└", "┘", "█", "░"};
// One drawn index serves both tables, so entry i must be the same character in each.
static_assert(std::size(kHighUtf8) == std::size(kHighBytes));

constexpr size_t kMaxLine = 120;

// One sentence of each language of the languages corpus, its words the corpus's words.
const char* const kSentences[] = {
    "Victor jagt zwölf Boxkämpfer quer über den großen Sylter Deich, während Äpfel fallen",
    "Voix ambiguë d'un cœur qui, au zéphyr, préfère les jattes de kiwis; où êtes-vous, élève ?",
    "El veloz murciélago hindú comía feliz cardillo y kiwi; la cigüeña tocaba el saxofón",
    "À noite, vovô Kowalsky vê o ímã cair no pé do pinguim queixoso e vovó põe açúcar no chá",
    "Quel vituperabile xenofobo zelante assaggia il whisky ed esclama: alleluja! Perché né più",
    "Høj bly gom vandt fræk sexquiz på wc, og så gik Åse hjem til Ærø",
    "Flygande bäckasiner söka hwila på mjuka tuvor; Yxmördaren Julia Blomqvist",
    "Kæmi ný öxi hér, ykist þjófum nú bæði víl og ádrepa",
    "Pchnąć w tę łódź jeża lub ośm skrzyń fig; Zażółć gęślą jaźń, źdźbło",
    "Příliš žluťoučký kůň úpěl ďábelské ódy; Nechť již hříšné saxofony ďáblů rozezvučí síň",
    "Árvíztűrő tükörfúrógép; Jó foxim és don Quijote húszwattos lámpánál ülve egy pár bűvös cipőt",
    "Înjurând pițigăiat, zoofobul comandă vexat whisky și tequila; Șapte țânțari",
    "Pijamalı hasta yağız şoföre çabucak güvendi; İstanbul'da ılık bir gün",
    "Įlinkdama fechtuotojo špaga sublykčiojusi pragręžė apvalų arbūzą",
    "Glāžšķūņa rūķīši dzērumā čiepj Baha koncertflīģeļu vākus",
    "Gojazni đačić s biciklom drži hmelj i finu vatu u džepu nošnje",
    "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία· Τάχιστη αλώπηξ βαφής ψημένη γη, δρασκελίζει υπέρ νωθρού "
    "κυνός",
    "Съешь же ещё этих мягких французских булок, да выпей чаю; В чащах юга жил бы цитрус",
    "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів! Жебракують філософи",
    "Ах, чудна българска земьо, полюшвай цъфтящи жита; Жълтата дюля беше щастлива",
    "Љубазни фењерџија чађавог лица хоће да ми покаже штос; Џаба што си ђак",
};

} // namespace

// splitmix64: small, fast and fully specified.
uint64_t CorpusWriter::next() {
    // The state only steps by a constant, wrapping at 64 bits; the mixing below works on a copy
    // and never feeds back.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t CorpusWriter::below(uint32_t n) {
    // Scales the top 32 bits to 0 to n - 1: a top half of 0x80000000 with n = 100 gives 50. Each
    // call uses exactly one draw, so adding or removing a call shifts all later choices.
    return static_cast<uint32_t>(((next() >> 32) * n) >> 32);
}

const char* CorpusWriter::word(uint32_t index) const {
    if (utf8_) {
        for (const AccentedWord& w : kAccentedWords) {
            if (w.index == index) {
                return w.text;
            }
        }
    }
    return kWords[index];
}

void CorpusWriter::append(std::string& out, const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        out += *p;
        // Bytes of the form 10xxxxxx continue a character: é takes two bytes and adds one here, so
        // bytes less this count gives characters.
        continuations_ += (static_cast<unsigned char>(*p) & 0xC0) == 0x80 ? 1 : 0;
    }
}

void CorpusWriter::appendLanguageLine(std::string& out) {
    if (below(100) < 6) {
        out += '\n';
        return;
    }
    const std::string sentence = kSentences[below(std::size(kSentences))];
    // The sentence's words from a random one on, round and round, up to the line's length.
    std::vector<std::string> words;
    for (size_t at = 0; at < sentence.size();) {
        // After the last word find returns npos; the minimum turns that into the sentence's end,
        // and the next start then lies past it and ends the loop.
        const size_t end = std::min(sentence.find(' ', at), sentence.size());
        words.push_back(sentence.substr(at, end - at));
        at = end + 1;
    }
    const size_t target = 20 + below(81);
    size_t chars = 0;
    for (auto i = below(static_cast<uint32_t>(words.size())); chars < target; ++i) {
        const std::string& w = words[i % words.size()];
        size_t n = 0;
        for (const char c : w) {
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        // A word counts together with the blank before it, and the first one that would pass the
        // target ends the line. With a target of 20 and 18 characters written, a one-letter word
        // still fits (18 + 1 + 1), a two-letter word does not.
        if (chars > 0 && chars + 1 + n > target) {
            break;
        }
        if (chars > 0) {
            out += ' ';
            ++chars;
        }
        out += w;
        chars += n;
    }
    out += '\n';
}

void CorpusWriter::appendLine(std::string& out) {
    if (languages_) {
        appendLanguageLine(out);
        return;
    }
    const size_t start = out.size();
    continuations_ = 0;
    // Lengths count characters, so both corpora have lines of the same widths.
    auto length = [&] { return out.size() - start - continuations_; };
    // One draw settles the kind: 0 to 7 is an empty line, 8 to 84 aims at 20 to 79 characters, 85
    // to 99 at 60 to 120.
    const uint32_t kind = below(100);
    if (kind >= 8) { // 8 in 100 lines are empty
        // Mostly prose and code widths, a tail of long lines up to the maximum.
        const size_t target = kind < 85 ? 20 + below(60) : 60 + below(61);
        if (below(4) == 0) {
            out.append(1 + below(3), '\t'); // indented code
        }
        // The length is tested before each piece, so the last piece and its blank can pass the
        // target; the cut below bounds the result.
        while (length() < target) {
            const uint32_t r = below(100);
            if (r < 3) {
                out += '(';
                append(out, word(below(kWordCount)));
                out += ')';
            } else if (r < 5) {
                out += '\\';
            } else if (r < 8) {
                // Drawn before the encoding is looked at, so both forms use up the same random
                // numbers.
                const uint32_t i = below(sizeof kHighBytes);
                if (utf8_) {
                    append(out, kHighUtf8[i]);
                } else {
                    // Added without append: a code-page byte such as 0x82 looks like a UTF-8
                    // continuation byte and would be left out of the length.
                    out += static_cast<char>(kHighBytes[i]);
                }
            } else if (r < 10) {
                out += '\t';
            } else {
                append(out, word(below(kWordCount)));
            }
            out += ' ';
        }
        // At most kMaxLine characters, never cutting one.
        size_t chars = 0;
        for (size_t i = start; i < out.size(); ++i) {
            // In the code-page form each byte is a character. In UTF-8 the cut falls on the first
            // byte of character 121, so character 120 keeps all its bytes.
            if ((static_cast<unsigned char>(out[i]) & 0xC0) != 0x80 || !utf8_) {
                if (chars == kMaxLine) {
                    out.resize(i);
                    break;
                }
                ++chars;
            }
        }
    }
    // Drawn for empty lines too, and added after the cut, so a full line keeps its form feed.
    if (below(500) == 0) {
        out += '\f';
    }
    out += '\n';
}

std::string makeCorpus(uint64_t size, uint64_t seed, bool utf8) {
    CorpusWriter writer(seed, utf8);
    std::string text;
    text.reserve(static_cast<size_t>(size) + kMaxLine + 2);
    while (text.size() < size) {
        writer.appendLine(text);
    }
    text.resize(static_cast<size_t>(size));
    return text;
}

} // namespace bench
