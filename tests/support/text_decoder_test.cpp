// Reading Unicode text: the encoding decided from the first block, and the decoder turning
// UTF-8 and UTF-16 into one byte per character however the text is cut into reads.

#include "support/byte_charset.h"
#include "support/text_decoder.h"
#include "support/text_input.h"

#include "testsupport/message_capture.h"
#include "testsupport/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A table that prints é as 130, ─ as 196 (font 0), ’ as 129 of font 1, ł as 129 of font 2,
// and everything else as 127.
std::vector<uint16_t> testTable() {
    std::vector<uint16_t> table(0x10000, 127);
    for (unsigned c = 0; c < 128; ++c) {
        table[c] = static_cast<uint16_t>(c);
    }
    table[0xE9] = fontByte(0, 130);
    table[0x2500] = fontByte(0, 196);
    table[0x2019] = fontByte(1, 129);
    table[0x142] = fontByte(2, 129);
    return table;
}

// Decodes text handed over in reads of `step` bytes, as TextInput does.
std::string decodeInSteps(TextEncoding encoding, const std::string& text, size_t step,
                          uint64_t* unmappable = nullptr, const char32_t* charset = nullptr) {
    const std::vector<uint16_t> table = testTable();
    TextDecoder decoder(encoding, table.data(), 127, charset);
    std::string out;
    for (size_t at = 0; at <= text.size(); at += step) {
        const size_t n = std::min(step, text.size() - at);
        std::string buf(TextDecoder::kCarry, '\0');
        buf += text.substr(at, n);
        const bool end = at + n == text.size();
        std::string decoded(TextDecoder::outRoom(n), '\0');
        decoded.resize(decoder.decode(buf.data() + TextDecoder::kCarry, n, end, decoded.data()));
        out += decoded;
        if (end) {
            break;
        }
    }
    if (unmappable != nullptr) {
        *unmappable = decoder.unmappable();
    }
    return out;
}

using testsupport::utf16;

TEST(TextDecoder, EveryCutOfTheTextGivesTheSameCharacters) {
    struct Case {
        const char* label;
        TextEncoding encoding;
        std::string text;
        std::string expected;
        uint64_t unmappable;
        const char* charset = nullptr; // ByteCharset: the set's name
    } cases[] = {
        {"UTF-8", TextEncoding::Utf8, "caf\xC3\xA9 \xE2\x94\x80\xE2\x80\x99 \xF0\x9F\x98\x80!\n",
         "caf\x82 \xC4\x02\x81 \x7F!\n", 1},
        // Runs of ASCII longer than the decoder's blocks, broken by characters and by
        // controls that do and do not keep their bytes.
        {"long UTF-8", TextEncoding::Utf8,
         "caf\xC3\xA9\xC3\xA9 plain text of two blocks\tand more\x01"
         "0123456789abcdef\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80 then the end of the line\r\n",
         std::string("caf\x82\x82 plain text of two blocks\tand more\0"
                     "0123456789abcdef\xC4\xC4\xC4 then the end of the line\r\n",
                     86),
         0},
        // Not UTF-8: each byte stays (a lone continuation, a cut sequence, a surrogate, an
        // overlong form, a sequence cut by the end).
        {"invalid UTF-8", TextEncoding::Utf8, "a\x80 b\xE2\x94 c\xED\xA0\x80 \xC0\xAF \xE2\x94",
         "a\x80 b\xE2\x94 c\xED\xA0\x80 \xC0\xAF \xE2\x94", 0},
        // Control characters that print nothing become 0; tab, line feed, form feed and
        // carriage return keep their bytes; so do the C1 controls.
        {"controls", TextEncoding::Utf8, "\x01\t\n\f\r\x7F\xC2\x85x",
         std::string("\0\t\n\f\r\0\0x", 8), 0},
        // A switch before a byte 128 to 255 of another font than the last one (a byte that is
        // not UTF-8 is font 0's); ASCII and the substitute need none.
        {"fonts", TextEncoding::Utf8,
         "\xE2\x80\x99\xC5\x82\xC5\x82 \xF0\x9F\x98\x80 \xC3\xA9\xE2\x80\x99\x80\xC5\x82",
         "\x02\x81\x03\x81\x81 \x7F \x01\x82\x02\x81\x01\x80\x03\x81", 1},
        {"UTF-16LE", TextEncoding::Utf16Le, utf16(u"caf\u00E9 \u2500\U0001F600\n", true),
         "caf\x82 \xC4\x7F\n", 1},
        {"UTF-16BE", TextEncoding::Utf16Be, utf16(u"\u2019\xD800x", false) + "z", "\x02\x81\x7Fxz",
         1},
        {"code page", TextEncoding::CodePage, "\x01\x82\t\x1B\xC4\x7F",
         std::string("\0\x82\t\0\xC4\0", 6), 0},
        // An 8-bit set's bytes as their characters: é, a C1 control, a letter the table
        // lacks (Cyrillic in KOI8-R), an undefined byte of Windows-1252; the controls of
        // EBCDIC, whose line feed is 0x25, keep their meaning too.
        {"Latin-1", TextEncoding::ByteCharset, "caf\xE9\x85\x01\t\xFF\n",
         std::string("caf\x82\0\0\t\x7F\n", 9), 1, "iso-8859-1"},
        {"KOI8-R", TextEncoding::ByteCharset, "\xC4\xE9 \x80", "\x7F\x7F \xC4", 2, "koi8-r"},
        {"Windows-1252", TextEncoding::ByteCharset, "\x92\x81\xE9", "\x02\x81\x7F\x01\x82", 1,
         "windows-1252"},
        {"EBCDIC", TextEncoding::ByteCharset, "\xC1\x25\x05\x0C", "A\n\t\f", 0, "IBM037"},
    };
    for (const Case& c : cases) {
        const char32_t* charset = c.charset != nullptr ? byteCharset(c.charset) : nullptr;
        ASSERT_EQ(charset != nullptr, c.charset != nullptr) << c.label;
        for (size_t step = 1; step <= c.text.size(); ++step) {
            uint64_t unmappable = 0;
            EXPECT_EQ(decodeInSteps(c.encoding, c.text, step, &unmappable, charset), c.expected)
                << c.label << ", reads of " << step;
            EXPECT_EQ(unmappable, c.unmappable) << c.label << ", reads of " << step;
        }
    }
}

TEST(TextEncodingDetection, FromTheSettingAndTheFirstBlock) {
    const EncodingSetting latin1 = EncodingSetting::byteCharset(byteCharset("iso-8859-1"));
    struct Case {
        EncodingSetting setting;
        std::string block;
        bool whole;
        TextEncoding encoding;
        size_t bom;
    } cases[] = {
        {EncodingSetting::Auto, "plain ASCII\n", true, TextEncoding::CodePage, 0},
        {EncodingSetting::Auto, "caf\xC3\xA9\n", true, TextEncoding::Utf8, 0},
        {EncodingSetting::Auto, "\xEF\xBB\xBFplain", true, TextEncoding::Utf8, 3},
        {EncodingSetting::Auto, "\xFF\xFEx\0", true, TextEncoding::Utf16Le, 2},
        {EncodingSetting::Auto, "\xFE\xFF\0x", true, TextEncoding::Utf16Be, 2},
        // A PC text with box drawing is not UTF-8.
        {EncodingSetting::Auto, "\xC9\xCD\xCD\xBB\n", true, TextEncoding::CodePage, 0},
        {EncodingSetting::Auto, "caf\xC3\xA9 \x82", true, TextEncoding::CodePage, 0},
        // A block that ends inside a sequence is still UTF-8, unless the input ends there.
        {EncodingSetting::Auto, "caf\xC3\xA9 \xE2\x94", false, TextEncoding::Utf8, 0},
        {EncodingSetting::Auto, "caf\xC3\xA9 \xE2\x94", true, TextEncoding::CodePage, 0},
        // UTF-8 with a stray Latin-1 letter is UTF-8 while its sequences clearly outnumber
        // the stray bytes; with as many stray bytes as sequences it is code page.
        {EncodingSetting::Auto,
         "Gr\xC3\xB6\xC3\x9F"
         "e, caf\xC3\xA9, na\xC3\xAFve, d\xE9j\xC3\xA0",
         true, TextEncoding::Utf8, 0},
        {EncodingSetting::Auto, "\xE2\x80\x9Cok\xE2\x80\x9D \xE9t\xE9", true,
         TextEncoding::CodePage, 0},
        // PC text: a box with accents, and the mixed double and single lines whose byte
        // pairs happen to be UTF-8 most often.
        {EncodingSetting::Auto,
         "\xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB\n\xBA Gr\x94\xE1"
         "e \xBA \x84 \x81 \xBA\n"
         "\xC8\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC\n",
         true, TextEncoding::CodePage, 0},
        {EncodingSetting::Auto,
         "\xD6\xB7\xD3\xBD\xD5\xB8\xD4\xBE\xC6\xB5\xC7\xB6\xD1\xD2\xCF\xD0\xD8\xD7\n", true,
         TextEncoding::CodePage, 0},
        {EncodingSetting::Utf8, "\xC9\xCD", true, TextEncoding::Utf8, 0},
        // An 8-bit set reads the bytes as its characters, unless a mark says otherwise.
        {latin1, "caf\xC3\xA9", true, TextEncoding::ByteCharset, 0},
        {latin1,
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         true, TextEncoding::Utf8, 3},
        {latin1, "\xFE\xFF\0x", true, TextEncoding::Utf16Be, 2},
        {EncodingSetting::Utf8, "\xFF\xFEx\0", true, TextEncoding::Utf16Le, 2},
        {EncodingSetting::CodePage,
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         true, TextEncoding::CodePage, 0},
    };
    for (const Case& c : cases) {
        size_t bom = 99;
        EXPECT_EQ(detectEncoding(c.setting, c.block.data(), c.block.size(), c.whole, bom),
                  c.encoding)
            << c.block;
        EXPECT_EQ(bom, c.bom) << c.block;
    }
}

TEST(TextEncodingDetection, SettingFromTheEnvironment) {
    using Kind = EncodingSetting::Kind;
    struct Case {
        const char* value;
        Kind kind;
        char32_t e9;         // for an 8-bit set: the character of byte 0xE9
        const char* warning; // the line on standard error
    } cases[] = {
        {nullptr, Kind::Auto, 0, ""},
        {"", Kind::Auto, 0, ""},
        {"auto", Kind::Auto, 0, ""},
        {"utf-8", Kind::Utf8, 0, ""},
        {"UTF8", Kind::Utf8, 0, ""},
        {"codepage", Kind::CodePage, 0, ""},
        // The 8-bit sets iconv knows, by any of their names and in any case.
        {"iso-8859-1", Kind::ByteCharset, U'\u00e9', ""},
        {"LATIN2", Kind::ByteCharset, U'\u00e9', ""},
        {"iso-8859-5", Kind::ByteCharset, U'\u0449', ""},
        {"ISO-8859-7", Kind::ByteCharset, U'\u03b9', ""},
        {"windows-1251", Kind::ByteCharset, U'\u0439', ""},
        {"koi8-r", Kind::ByteCharset, U'\u0418', ""},
        // ASCII says nothing of the other bytes: auto.
        {"us-ascii", Kind::Auto, 0, ""},
        {"latin-9x", Kind::Auto, 0,
         "Ignoring QUILLET_ENCODING=latin-9x: no 8-bit character set has that name (auto is "
         "used)\n"},
        // iconv knows these, but not as one byte per character.
        {"shift_jis", Kind::Auto, 0,
         "Ignoring QUILLET_ENCODING=shift_jis: no 8-bit character set has that name (auto is "
         "used)\n"},
        {"UTF-16", Kind::Auto, 0,
         "Ignoring QUILLET_ENCODING=UTF-16: no 8-bit character set has that name (auto is "
         "used)\n"},
        {"ISO-2022-JP", Kind::Auto, 0,
         "Ignoring QUILLET_ENCODING=ISO-2022-JP: no 8-bit character set has that name (auto is "
         "used)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        if (c.value == nullptr) {
            unsetenv("QUILLET_ENCODING");
        } else {
            setenv("QUILLET_ENCODING", c.value, 1);
        }
        testsupport::MessageCapture messages;
        const EncodingSetting setting = encodingSetting();
        EXPECT_EQ(setting.kind, c.kind);
        EXPECT_EQ(messages.text(), c.warning);
        if (c.kind == Kind::ByteCharset) {
            ASSERT_NE(setting.charset, nullptr);
            EXPECT_EQ(setting.charset[0xE9], c.e9);
            EXPECT_EQ(setting.charset['A'], U'A');
        }
    }
    unsetenv("QUILLET_ENCODING");
}

// The first block is kept for the reading, the mark left out, and the decoder sees every
// read, including sequences cut by the reader's own buffer.
TEST(TextInputDecoding, FirstBlockAndLongTextReadThroughTheDecoder) {
    std::string text = "\xEF\xBB\xBF";
    std::string expected;
    for (int i = 0; i < 120000; ++i) {
        text += "\xC3\xA9\xE2\x94\x80";
        expected += "\x82\xC4";
        if (i % 40 == 39) {
            text += "\r\n";
            expected += "\n";
        }
    }
    text += "\x1A after Ctrl-Z";
    const std::vector<uint16_t> table = testTable();
    TextDecoder decoder(TextEncoding::Utf8, table.data(), 127);
    TextInput in;
    in.openMemory(text.data(), text.size());
    size_t n = 0, bom = 0;
    bool whole = true;
    const char* block = in.firstBlock(n, whole);
    EXPECT_EQ(n, TextInput::kFirstBlock);
    EXPECT_FALSE(whole);
    EXPECT_EQ(detectEncoding(EncodingSetting::Auto, block, n, whole, bom), TextEncoding::Utf8);
    in.dropFirstBytes(bom);
    in.setDecoder(&decoder);
    std::string got;
    for (int c = in.get(); c != TextInput::kEnd; c = in.get()) {
        got += static_cast<char>(c);
    }
    EXPECT_TRUE(got == expected) << got.size() << " vs " << expected.size();
    EXPECT_EQ(decoder.unmappable(), 0u);
}

TEST(TextDecoder, ACharacterTheFontOfTheTextHoldsTooNeedsNoSwitch) {
    // é is font 0's (130) and also in font 2 (144), beside ł (font 2 only).
    std::vector<uint16_t> table = testTable();
    std::vector<unsigned char> font2(0x10000, 0);
    font2[0xE9] = 144;
    font2[0x142] = 129;
    const unsigned char* fontCodes[kMaxFonts] = {nullptr, nullptr, font2.data()};
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::ByteCharset}) {
        TextDecoder decoder(encoding, table.data(), 127, byteCharset("iso-8859-2"), fontCodes);
        // é ł é: the second é stays in font 2; ─ is font 0's alone.
        std::string text = encoding == TextEncoding::Utf8 ? "\xC3\xA9\xC5\x82\xC3\xA9\xE2\x94\x80"
                                                          : "\xE9\xB3\xE9";
        std::string buf(TextDecoder::kCarry, '\0');
        buf += text;
        std::string out(TextDecoder::outRoom(text.size()), '\0');
        out.resize(decoder.decode(buf.data() + TextDecoder::kCarry, text.size(), true, out.data()));
        EXPECT_EQ(out,
                  encoding == TextEncoding::Utf8 ? "\x82\x03\x81\x90\x01\xC4" : "\x82\x03\x81\x90");
    }
}

} // namespace
