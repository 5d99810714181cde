#pragma once
// Reading Unicode text: which encoding an input is in (QUILLET_ENCODING and its first
// block), and the decoder that turns UTF-8 or UTF-16 into one byte per character as the
// input is read, so everything after the reader counts characters.

#include "support/blocks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

// How an input's bytes become the bytes of the page loop.
enum class TextEncoding : unsigned char {
    CodePage, // the bytes as they are
    Utf8,
    Utf16Le,
    Utf16Be,
    ByteCharset, // an 8-bit character set: each byte one character (see byteCharset)
};

// How the inputs are to be read (QUILLET_ENCODING, the CUPS charset): auto, UTF-8, code-page
// bytes, or an 8-bit character set, which alone carries its characters.
struct EncodingSetting {
    enum class Kind : unsigned char { Auto, Utf8, CodePage, ByteCharset };
    Kind kind = Kind::Auto;
    const char32_t* charset = nullptr; // ByteCharset: the 256 characters of byteCharset

    static const EncodingSetting Auto;
    static const EncodingSetting Utf8;
    static const EncodingSetting CodePage;
    // The setting for an 8-bit set's characters (from byteCharset, not null).
    static EncodingSetting byteCharset(const char32_t* characters) {
        return {Kind::ByteCharset, characters};
    }
    bool operator==(const EncodingSetting&) const = default;
};
inline constexpr EncodingSetting EncodingSetting::Auto{Kind::Auto, nullptr};
inline constexpr EncodingSetting EncodingSetting::Utf8{Kind::Utf8, nullptr};
inline constexpr EncodingSetting EncodingSetting::CodePage{Kind::CodePage, nullptr};

// The setting of a character set iconv knows by name (in any letter case): an 8-bit set's
// bytes are read as its characters; ASCII (a set without bytes above 127) leaves it to
// auto, since text called ASCII often is not. Nullopt for any other name (unknown to iconv,
// more than one byte per character). Never fails.
std::optional<EncodingSetting> charsetNamed(const char* name);

// The setting a name gives, in any letter case: "auto", "utf-8" (or "utf8"), "codepage", or
// a character set as charsetNamed reads it; nullopt for any other name. Never fails.
std::optional<EncodingSetting> encodingNamed(const char* name);

// The setting QUILLET_ENCODING gives: auto when unset or empty; for a name encodingNamed does
// not know one line on standard error, and auto. Never fails.
EncodingSetting encodingSetting();
// True when encodingNamed takes the name.
bool isEncodingName(const char* name);

// The encoding of an input from its first n bytes (whole: the input ends there), and in bom
// the length of a byte-order mark to skip. Auto: a UTF-8 mark, or text that looksLikeUtf8,
// is UTF-8; a UTF-16 mark of either order is UTF-16; anything else is code-page bytes.
// Utf8: UTF-16 by its mark, else UTF-8. ByteCharset: UTF-8 or UTF-16 by its mark, else the
// set's bytes. CodePage: always code page.
TextEncoding detectEncoding(EncodingSetting setting, const char* data, size_t n, bool whole,
                            size_t& bom);

// Valid multi-byte sequences a text needs per byte that is not UTF-8 to be read as UTF-8.
inline constexpr uint64_t kSequencesPerStrayByte = 4;

// True when the n bytes read as UTF-8 with at most a few stray bytes: they hold valid
// multi-byte sequences, at least kSequencesPerStrayByte of them for each byte that is not
// UTF-8 (a Latin-1 letter pasted into UTF-8 text). A PC code page's box drawing and accents
// seldom form a sequence, so such text stays code page. A sequence cut by the end counts as
// valid unless whole is set. Never fails.
bool looksLikeUtf8(const char* data, size_t n, bool whole);

// The first byte above 127 in [p, end), or end when there is none.
const char* findNonAscii(const char* p, const char* end);

// True when the text is valid UTF-8 (a sequence cut by the end counts as valid unless
// whole is set).
bool isValidUtf8(const char* data, size_t n, bool whole);

// The length of the character that starts the n bytes at data (n > 0): 2 to 4 for a valid,
// complete UTF-8 sequence, 1 for any other byte. Never fails.
size_t utf8CharLength(const char* data, size_t n);

// True when the locale's character set (nl_langinfo(CODESET) of the environment's locale)
// is UTF-8; asked once.
bool utf8Locale();

// Decoded text can draw from several fonts: bytes 128 to 255 print in the font last chosen
// by a font switch, a byte kFontSwitch + f (f below kMaxFonts) that takes no cell; font 0 (the
// code-page font) is chosen at the start of a text. ASCII and the substitute are the same in
// every font, so they never need a switch.
inline constexpr unsigned char kFontSwitch = 1;
inline constexpr int kMaxFonts = 7;
// True for a font switch byte.
constexpr bool isFontSwitch(unsigned char b) {
    return static_cast<unsigned>(b - kFontSwitch) < static_cast<unsigned>(kMaxFonts);
}
// A backspace (the overstrike of a line printer, "X\bX" bold and "_\bX" underlined) comes
// out of decoding as the two bytes of kDecodedBackspace, since byte 8 alone is a glyph in
// decoded text (the font switches end at 7, so it is never one).
inline constexpr unsigned char kBackspace = 8;
inline constexpr char kDecodedBackspace[2] = {0, 8};
static_assert(!isFontSwitch(8));
// The first font switch in [from, end), or end: a block at a time.
inline const char* findFontSwitch(const char* from, const char* end) {
    return findByteRange(from, end, kFontSwitch,
                         static_cast<unsigned char>(kFontSwitch + kMaxFonts - 1));
}

// True when the n bytes at text hold a font switch.
inline bool hasFontSwitch(const char* text, size_t n) {
    return findFontSwitch(text, text + n) != text + n;
}

// A table entry: the font (below kMaxFonts) and the byte that print a character.
constexpr uint16_t fontByte(int font, unsigned char byte) {
    return static_cast<uint16_t>(font << 8 | byte);
}

// Turns text into one byte per character (and a font switch before a byte of another font),
// while it is read. Characters go through a table of 65536 entries (fontByte of each
// character); characters above U+FFFF get the substitute byte. Every character whose byte is
// the substitute is counted. Bytes that are not valid UTF-8 stay as they are (font 0).
// Control characters keep their meaning (tab, line feed, form feed, carriage return, Ctrl-Z)
// through the table, a backspace as kDecodedBackspace. CodePage decoding only turns the control
// bytes that print nothing into
// byte 0 (for code-page inputs of documents whose control bytes switch fonts). The bytes of
// an 8-bit set become their characters, which then go through the table as those of UTF-8
// text do.
class TextDecoder {
  public:
    // Bytes a caller must leave free before the data it passes to decode.
    static constexpr size_t kCarry = 4;

    // table: 65536 entries (unused for CodePage); substitute: the byte of the characters
    // nothing can print; charset: for ByteCharset the 256 characters of the bytes (see
    // byteCharset; a byte the set leaves undefined gets the substitute). fontCodes, unless
    // null: for each font (null entries for none) 65536 bytes, the code of each character
    // in that font or 0; a character the font of the text so far holds too is written in it
    // rather than with a switch to the one the table names.
    TextDecoder(TextEncoding encoding, const uint16_t* table, unsigned char substitute,
                const char32_t* charset = nullptr, const unsigned char* const* fontCodes = nullptr);

    // Decodes the n bytes at data into out and returns the length written there; kCarry
    // bytes before data must be writable, and out must have room for outRoom(n) bytes. A
    // sequence cut by the end of the data is kept for the next call; end says no more data
    // follows (what is kept then comes out as bytes). Never fails.
    size_t decode(char* data, size_t n, bool end, char* out);
    // The room decode needs for n bytes of data.
    static constexpr size_t outRoom(size_t n) { return 2 * (n + kCarry); }
    // Characters that got the substitute byte so far.
    uint64_t unmappable() const { return unmappable_; }
    TextEncoding encoding() const { return encoding_; }

  private:
    size_t decodeUtf8(const unsigned char* r, const unsigned char* stop, unsigned char* w,
                      bool end);
    size_t decodeUtf16(const unsigned char* r, const unsigned char* stop, unsigned char* w,
                       bool end);
    size_t decodeByteCharset(const unsigned char* r, const unsigned char* stop, unsigned char* w);

    TextEncoding encoding_;
    const uint16_t* table_;
    unsigned char substitute_;
    const char32_t* charset_;
    const unsigned char* const* fontCodes_;
    unsigned char font_ = 0; // the font of the bytes 128 to 255 written last
    // ByteCharset: the table entry of each byte, and whether the set's ASCII bytes are ASCII
    // (copied a block at a time).
    uint16_t byteOut_[256] = {};
    bool plainAscii_ = false;
    unsigned char pending_[kCarry] = {};
    size_t pendingLen_ = 0;
    uint64_t unmappable_ = 0;
};
