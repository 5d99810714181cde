#include "support/text_decoder.h"

#include "support/blocks.h"
#include "support/byte_charset.h"
#include "support/console.h"
#include "support/messages.h"

#include <bit>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <strings.h>

namespace {

// The length of the UTF-8 sequence at p (2 to 4) when it is valid and complete within
// [p, stop); 0 when it is not valid; -1 when it is a valid start cut by stop. *p >= 0x80.
int sequenceAt(const unsigned char* p, const unsigned char* stop, uint32_t& c) {
    const unsigned char b = *p;
    int len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        c = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        c = b & 0x0Fu;
        lo = b == 0xE0 ? 0xA0 : 0x80;
        hi = b == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        c = b & 0x07u;
        lo = b == 0xF0 ? 0x90 : 0x80;
        hi = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (int i = 1; i < len; ++i) {
        if (p + i >= stop) {
            return -1;
        }
        const unsigned char t = p[i];
        if (t < lo || t > hi) {
            return 0;
        }
        lo = 0x80;
        hi = 0xBF;
        c = (c << 6) | (t & 0x3Fu);
    }
    return len;
}

// The byte an ASCII character of Unicode text (or a code-page byte) becomes: control codes
// that print nothing go to 0, since those bytes switch fonts or carry the substitute; tab, line
// feed, form feed, carriage return and Ctrl-Z keep their meaning.
constexpr unsigned char controlFree(unsigned char b) {
    if ((b < 32 && b != 9 && b != 10 && b != 12 && b != 13 && b != 26) || b == 127) {
        return 0;
    }
    return b;
}

// Writes the byte of an ASCII character as controlFree gives it, a backspace as the pair
// kDecodedBackspace (the overstrike of a line printer); returns the position after it.
inline unsigned char* putAscii(unsigned char* w, unsigned char b) {
    if (b == kBackspace) {
        *w++ = static_cast<unsigned char>(kDecodedBackspace[0]);
        *w++ = static_cast<unsigned char>(kDecodedBackspace[1]);
        return w;
    }
    *w++ = controlFree(b);
    return w;
}

// Writes the bytes of decoded characters: each through the table, after a font switch when
// it is a byte 128 to 255 of another font than the last one, counting the substitutes.
// True when a complete, valid two-byte UTF-8 sequence starts at r.
inline bool isTwoByteCharacter(const unsigned char* r, const unsigned char* stop) {
    return stop - r >= 2 && r[0] >= 0xC2 && r[0] <= 0xDF && (r[1] & 0xC0) == 0x80;
}

// The bytes of x (eight bytes of text, the first at the lowest address) that decoding does
// not copy as they are, as their high bits: any but 32 to 126. Above the first such byte
// further bits may be set wrongly, so only the first one counts (see firstMarked).
constexpr uint64_t notPrintable(uint64_t x) {
    constexpr uint64_t kOnes = ~uint64_t{0} / 255;
    constexpr uint64_t kHigh = kOnes * 128;
    // Bytes 128 and above, byte 127 (whose high bit the addition sets) and, by the borrow
    // of a byte below 32, the control codes.
    return (x | (x + kOnes) | ((x - kOnes * 0x20) & ~x)) & kHigh;
}

// The index (0 to 7) of the first byte whose high bit is set in `marks` (not zero), in the
// order of the bytes in memory.
inline size_t firstMarked(uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<size_t>(std::countr_zero(marks)) / 8;
    } else {
        return static_cast<size_t>(std::countl_zero(marks)) / 8;
    }
}

// Printable ASCII runs up to this many blocks of eight bytes are copied by the word; a longer
// run (a line of plain ASCII) goes on with copyPlainText.
constexpr int kShortRunWords = 2;

// Copies the ASCII that stays as it is at r, up to the first other byte, and moves r and w on
// past it: eight bytes at a time, and a long run (lines of ASCII) a block at a time. Words
// between accented letters or Greek and Cyrillic ones are short, and never reach the blocks.
// Up to eight bytes past the copy at w may be written.
__attribute__((always_inline)) inline void
copyAsciiRun(const unsigned char*& r, const unsigned char* stop, unsigned char*& w) {
    int words = 0;
    while (stop - r >= 8) {
        uint64_t x = 0;
        std::memcpy(&x, r, 8);
        std::memcpy(w, &x, 8); // what is past the run is written over next
        const uint64_t marks = notPrintable(x);
        if (marks != 0) {
            const size_t kept = firstMarked(marks);
            r += kept;
            w += kept;
            return;
        }
        r += 8;
        w += 8;
        if (++words == kShortRunWords) {
            const size_t kept =
                copyPlainText(reinterpret_cast<char*>(w), reinterpret_cast<const char*>(r),
                              reinterpret_cast<const char*>(stop));
            r += kept;
            w += kept;
            return;
        }
    }
}

struct FontByteWriter {
    const uint16_t* table;
    const unsigned char* const* fontCodes; // may be null
    unsigned char substitute;
    unsigned char font;
    uint64_t unmappable;

    // Writes the entry's byte at w; returns the position after it.
    unsigned char* put(unsigned char* w, uint16_t entry) {
        const auto b = static_cast<unsigned char>(entry);
        const auto entryFont = static_cast<unsigned char>(entry >> 8);
        if (entryFont != font && b >= 0x80) {
            font = entryFont;
            *w++ = static_cast<unsigned char>(kFontSwitch + font);
        }
        unmappable += b == substitute ? 1 : 0;
        *w++ = b;
        return w;
    }
    // put for character c of the entry: where the entry would switch fonts and the font of
    // the text so far holds c too, c is written in that font instead.
    unsigned char* put(unsigned char* w, uint32_t c, uint16_t entry) {
        if ((entry >> 8) == font || (entry & 0x80) == 0) {
            // No switch (the usual case within a word): the byte alone.
            const auto b = static_cast<unsigned char>(entry);
            unmappable += b == substitute ? 1 : 0;
            *w = b;
            return w + 1;
        }
        if (fontCodes != nullptr && fontCodes[font] != nullptr && c < 0x10000 &&
            fontCodes[font][c] != 0) {
            entry = fontByte(font, fontCodes[font][c]);
        }
        return put(w, entry);
    }
    // Writes the byte of character c (U+0080 or above): C1 controls print nothing,
    // characters beyond the table the substitute.
    unsigned char* character(unsigned char* w, uint32_t c) {
        if (c < 0xA0) {
            *w = 0;
            return w + 1;
        }
        return c < 0x10000 ? put(w, c, table[c]) : put(w, substitute);
    }
};

// True for an ASCII byte that decoding copies as it is (a blank, a letter, a mark).
inline bool isPrintableAscii(unsigned char b) {
    return static_cast<unsigned char>(b - 0x20) < 0x5F;
}

} // namespace

std::optional<EncodingSetting> encodingNamed(const char* name) {
    if (::strcasecmp(name, "auto") == 0) {
        return EncodingSetting::Auto;
    }
    if (::strcasecmp(name, "utf-8") == 0 || ::strcasecmp(name, "utf8") == 0) {
        return EncodingSetting::Utf8;
    }
    if (::strcasecmp(name, "codepage") == 0) {
        return EncodingSetting::CodePage;
    }
    return charsetNamed(name);
}

std::optional<EncodingSetting> charsetNamed(const char* name) {
    const char32_t* characters = byteCharset(name);
    if (characters == nullptr) {
        return std::nullopt;
    }
    for (unsigned b = 0x80; b < 0x100; ++b) {
        if (characters[b] != kUndefinedByte) {
            return EncodingSetting::byteCharset(characters);
        }
    }
    return EncodingSetting::Auto;
}

bool isEncodingName(const char* name) {
    return encodingNamed(name).has_value();
}

EncodingSetting encodingSetting() {
    const char* value = std::getenv("QUILLET_ENCODING");
    if (value == nullptr || *value == '\0') {
        return EncodingSetting::Auto;
    }
    if (const std::optional<EncodingSetting> named = encodingNamed(value)) {
        return *named;
    }
    reportNote("Ignoring QUILLET_ENCODING=%s: no 8-bit character set has that name (auto is "
               "used)\n",
               printableName(value).c_str());
    return EncodingSetting::Auto;
}

bool isValidUtf8(const char* data, size_t n, bool whole) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* stop = p + n;
    while (p < stop) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        uint32_t c = 0;
        const int len = sequenceAt(p, stop, c);
        if (len < 0) {
            return !whole;
        }
        if (len == 0) {
            return false;
        }
        p += len;
    }
    return true;
}

size_t utf8CharLength(const char* data, size_t n) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    uint32_t c = 0;
    const int len = *p < 0x80 ? 1 : sequenceAt(p, p + n, c);
    return len > 0 ? static_cast<size_t>(len) : 1;
}

TextEncoding detectEncoding(EncodingSetting setting, const char* data, size_t n, bool whole,
                            size_t& bom) {
    bom = 0;
    if (setting.kind == EncodingSetting::Kind::CodePage) {
        return TextEncoding::CodePage;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        bom = 3;
        return TextEncoding::Utf8;
    }
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        bom = 2;
        return TextEncoding::Utf16Le;
    }
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        bom = 2;
        return TextEncoding::Utf16Be;
    }
    if (setting.kind == EncodingSetting::Kind::Utf8) {
        return TextEncoding::Utf8;
    }
    if (setting.kind == EncodingSetting::Kind::ByteCharset) {
        return TextEncoding::ByteCharset;
    }
    return looksLikeUtf8(data, n, whole) ? TextEncoding::Utf8 : TextEncoding::CodePage;
}

bool looksLikeUtf8(const char* data, size_t n, bool whole) {
    const char* const end = data + n;
    uint64_t sequences = 0;
    uint64_t stray = 0;
    for (const char* at = findNonAscii(data, end); at != end; at = findNonAscii(at, end)) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(at);
        uint32_t c = 0;
        const int len = sequenceAt(p, reinterpret_cast<const unsigned char*>(end), c);
        if (len < 0) {
            sequences += whole ? 0 : 1;
            stray += whole ? 1 : 0;
            break; // cut by the end: nothing follows
        }
        if (len == 0) {
            ++stray;
            ++at;
        } else {
            ++sequences;
            at += len;
        }
    }
    return sequences != 0 && sequences >= stray * kSequencesPerStrayByte;
}

const char* findNonAscii(const char* p, const char* end) {
    // Eight bytes at a time while they are all ASCII.
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    while (end - p >= 8) {
        uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        if ((word & kHighBits) != 0) {
            break;
        }
        p += 8;
    }
    while (p != end && static_cast<unsigned char>(*p) < 0x80) {
        ++p;
    }
    return p;
}

bool utf8Locale() {
    static const bool answer = [] {
        const std::string saved = std::setlocale(LC_CTYPE, nullptr);
        bool utf8 = false;
        if (std::setlocale(LC_CTYPE, "") != nullptr) {
            const char* codeset = nl_langinfo(CODESET);
            utf8 = codeset != nullptr &&
                   (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
        }
        std::setlocale(LC_CTYPE, saved.c_str());
        return utf8;
    }();
    return answer;
}

TextDecoder::TextDecoder(TextEncoding encoding, const uint16_t* table, unsigned char substitute,
                         const char32_t* charset, const unsigned char* const* fontCodes)
    : encoding_(encoding), table_(table), substitute_(substitute), charset_(charset),
      fontCodes_(fontCodes) {
    if (encoding != TextEncoding::ByteCharset) {
        return;
    }
    // Each byte's character through the table once, as a UTF-8 character would go.
    for (unsigned b = 0; b < 256; ++b) {
        const char32_t c = charset[b];
        uint16_t m = 0; // C1 controls print nothing
        if (c < 0x80) {
            m = controlFree(static_cast<unsigned char>(c));
        } else if (c >= 0xA0) {
            m = c < 0x10000 ? table[c] : substitute;
        }
        byteOut_[b] = m;
    }
    // The bytes copyPlainText keeps: the set must give them their ASCII characters.
    plainAscii_ = true;
    for (unsigned b = 0; b < 128; ++b) {
        const bool kept =
            (b >= 32 && b <= 126) || b == 9 || b == 10 || b == 12 || b == 13 || b == 26;
        plainAscii_ = plainAscii_ && (!kept || charset[b] == b);
    }
}

size_t TextDecoder::decode(char* data, size_t n, bool end, char* into) {
    unsigned char* out = reinterpret_cast<unsigned char*>(into);
    // What the last call kept goes right before the new data.
    unsigned char* from = reinterpret_cast<unsigned char*>(data) - pendingLen_;
    std::memcpy(from, pending_, pendingLen_);
    const unsigned char* stop = reinterpret_cast<unsigned char*>(data) + n;
    pendingLen_ = 0;
    switch (encoding_) {
    case TextEncoding::CodePage: {
        unsigned char* const begin = out;
        for (const unsigned char* r = from; r < stop; ++r) {
            out = putAscii(out, *r);
        }
        return static_cast<size_t>(out - begin);
    }
    case TextEncoding::Utf8:
        return decodeUtf8(from, stop, out, end);
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        return decodeUtf16(from, stop, out, end);
    case TextEncoding::ByteCharset:
        return decodeByteCharset(from, stop, out);
    }
    return 0;
}

size_t TextDecoder::decodeUtf8(const unsigned char* r, const unsigned char* stop, unsigned char* w,
                               bool end) {
    unsigned char* const start = w;
    // The writer keeps the table, the font and the count in locals: stores through w may
    // alias the members, which would otherwise be read and written again for every character.
    FontByteWriter out{table_, fontCodes_, substitute_, font_, 0};
    while (r < stop) {
        copyAsciiRun(r, stop, w);
        if (r == stop) {
            break;
        }
        const unsigned char b = *r;
        if (b < 0x80) {
            w = putAscii(w, b);
            ++r;
            continue;
        }
        // The common characters in full: two bytes (accents) and three bytes (line drawing,
        // punctuation) that are complete and valid.
        if (isTwoByteCharacter(r, stop)) {
            // A run of them (Greek, Cyrillic, accented Latin) in one go, with the single
            // blanks and marks between their words.
            do {
                w = out.character(w, ((r[0] & 0x1Fu) << 6) | (r[1] & 0x3Fu));
                r += 2;
                if (stop - r >= 3 && isPrintableAscii(r[0]) && isTwoByteCharacter(r + 1, stop)) {
                    *w++ = *r++;
                }
            } while (isTwoByteCharacter(r, stop));
            continue;
        }
        if (b >= 0xE0 && b <= 0xEF && stop - r >= 3 && (r[1] & 0xC0) == 0x80 &&
            (r[2] & 0xC0) == 0x80) {
            const uint32_t c = ((b & 0x0Fu) << 12) | ((r[1] & 0x3Fu) << 6) | (r[2] & 0x3Fu);
            if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
                w = out.character(w, c);
                r += 3;
                continue;
            }
        }
        uint32_t c = 0;
        const int len = sequenceAt(r, stop, c);
        if (len < 0 && !end) {
            pendingLen_ = static_cast<size_t>(stop - r);
            std::memcpy(pending_, r, pendingLen_);
            break;
        }
        if (len <= 0) {
            w = out.put(w, b); // not UTF-8: the byte prints as its code-page character
            ++r;
            continue;
        }
        w = out.character(w, c);
        r += len;
    }
    unmappable_ += out.unmappable;
    font_ = out.font;
    return static_cast<size_t>(w - start);
}

size_t TextDecoder::decodeUtf16(const unsigned char* r, const unsigned char* stop, unsigned char* w,
                                bool end) {
    unsigned char* const start = w;
    const bool little = encoding_ == TextEncoding::Utf16Le;
    auto unitAt = [little](const unsigned char* p) {
        return little ? uint32_t(p[0] | (p[1] << 8)) : uint32_t((p[0] << 8) | p[1]);
    };
    FontByteWriter out{table_, fontCodes_, substitute_, font_, 0};
    while (stop - r >= 2) {
        uint32_t c = unitAt(r);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (stop - r < 4 && !end) {
                break; // the low half may follow
            }
            // A pair (a character beyond U+FFFF) or a lone half: either prints the substitute.
            const bool pair = stop - r >= 4 && unitAt(r + 2) >= 0xDC00 && unitAt(r + 2) <= 0xDFFF;
            r += pair ? 4 : 2;
            w = out.character(w, 0x10000);
            continue;
        }
        r += 2;
        if (c >= 0xDC00 && c <= 0xDFFF) {
            w = out.character(w, 0x10000);
        } else if (c < 0x80) {
            w = putAscii(w, static_cast<unsigned char>(c));
        } else {
            w = out.character(w, c);
        }
    }
    if (r < stop) {
        if (end) {
            w = out.put(w, *r); // an odd last byte is kept as it is
        } else {
            pendingLen_ = static_cast<size_t>(stop - r);
            std::memcpy(pending_, r, pendingLen_);
        }
    }
    unmappable_ += out.unmappable;
    font_ = out.font;
    return static_cast<size_t>(w - start);
}

size_t TextDecoder::decodeByteCharset(const unsigned char* r, const unsigned char* stop,
                                      unsigned char* w) {
    unsigned char* const start = w;
    FontByteWriter out{table_, fontCodes_, substitute_, font_, 0};
    while (r < stop) {
        if (plainAscii_) {
            // ASCII that stays as it is, a block at a time, as in UTF-8 text.
            const size_t kept =
                copyPlainText(reinterpret_cast<char*>(w), reinterpret_cast<const char*>(r),
                              reinterpret_cast<const char*>(stop));
            r += kept;
            w += kept;
            if (r == stop) {
                break;
            }
        }
        if (charset_[*r] == kBackspace) {
            w = putAscii(w, kBackspace);
            ++r;
            continue;
        }
        const unsigned char b = *r++;
        w = out.put(w, charset_[b], byteOut_[b]);
    }
    unmappable_ += out.unmappable;
    font_ = out.font;
    return static_cast<size_t>(w - start);
}
