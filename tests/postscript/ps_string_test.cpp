// The string body writer: delimiters escaped wherever they fall relative to the blocks the
// writer copies at once, and texts longer than one piece of output room. The writer for
// names: control bytes as octal escapes.

#include "postscript/ps_string.h"
#include "support/blocks.h"
#include "support/text_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// The text between two markers, so bytes written outside the call would show.
std::string written(const std::string& text) {
    StringOutStream out;
    out.write("<", 1);
    writeStringBody(out, text.data(), text.size());
    out.write(">", 1);
    return out.str();
}

std::string marked(const std::string& text) {
    std::string out = "<";
    out += text;
    out += '>';
    return out;
}

TEST(StringBody, DelimitersAtEveryPositionOfABlock) {
    // Every length up to three blocks, with a delimiter at each position in turn, in both
    // block widths; zero, control and high bytes pass unchanged.
    const std::string filler = std::string("ab\0\x7f\xb3\xff\t\x01", 8);
    for (bool wide : {false, true}) {
        const BlockWidthScope width(wide);
        for (size_t len = 0; len <= 48; ++len) {
            std::string base;
            for (size_t i = 0; i < len; ++i) {
                base += filler[i % filler.size()];
            }
            ASSERT_EQ(written(base), marked(base)) << len << " wide " << width.wide();
            for (size_t at = 0; at < len; ++at) {
                for (char d : {'(', ')', '\\'}) {
                    std::string text = base;
                    text[at] = d;
                    ASSERT_EQ(written(text), marked(escaped(text)))
                        << len << " " << at << " wide " << width.wide();
                }
            }
        }
    }
}

TEST(StringBody, TextLongerThanTheOutputBufferAndAllDelimiters) {
    std::string big;
    for (size_t i = 0; big.size() < 300 * 1024; ++i) {
        big += i % 7 == 0 ? "(\\)" : "text ";
    }
    EXPECT_EQ(written(big), marked(escaped(big)));
    const std::string only(200 * 1024, ')');
    EXPECT_EQ(written(only), marked(escaped(only)));
}

// A whole string with its tail, after other output: short texts in one step, a text longer
// than a piece of output room and a tail of the largest size through the general path.
TEST(StringBody, WholeStringWithTail) {
    std::string huge;
    while (huge.size() < 600 * 1024) {
        huge += "x(\\)y ";
    }
    const std::string tail32(32, 't');
    const struct {
        std::string text;
        std::string tail;
    } cases[] = {{"", "out\n"},
                 {"a(b)c\\", "out\n"},
                 {std::string(47, ')'), tail32},
                 {std::string(200, 'q') + "(", ""},
                 {huge, "out\n"},
                 {"z", tail32 + "!"}};
    for (const auto& c : cases) {
        StringOutStream out;
        out.write("<", 1);
        writeStringThen(out, c.text.data(), c.text.size(), c.tail.data(), c.tail.size());
        out.write(">", 1);
        ASSERT_EQ(out.str(), "<(" + escaped(c.text) + ")" + c.tail + ">") << c.text.size();
    }
}

// Texts inside a buffer with slack after them (as line buffers have), the slack full of
// delimiters that must not show: every length around the 64- and 128-byte steps, a
// delimiter at each position, and longer texts through the general path; alone and after a
// prefix (a line number, a prefix with delimiters, one longer than the short path takes),
// whose bytes after its end must not show either.
TEST(StringBody, TextWithSlackAfterIt) {
    const std::string prefixes[] = {"", "0001 ", "(\\)", std::string(40, ')')};
    // Both block widths (the wide one where the processor has it).
    for (bool wide : {false, true}) {
        const BlockWidthScope width(wide);
        const bool used = width.wide();
        for (const std::string& prefix : prefixes) {
            const std::string prefixBuffer = prefix + "(((";
            for (size_t len = 0; len <= 140; ++len) {
                std::string base(len, 'a');
                for (size_t at = 0; at <= len; ++at) {
                    std::string text = base;
                    if (at < len) {
                        text[at] = "()\\"[at % 3];
                    }
                    std::string buffer = text + std::string(TextInput::kSlack, '(');
                    StringOutStream out;
                    out.write("<", 1);
                    if (prefix.empty()) {
                        writePaddedStringThen(out, buffer.data(), len, "out\n", 4);
                    } else {
                        writePaddedStringThen(out, prefixBuffer.data(), prefix.size(),
                                              buffer.data(), len, "out\n", 4);
                    }
                    out.write(">", 1);
                    ASSERT_EQ(out.str(), "<(" + escaped(prefix + text) + ")out\n>")
                        << prefix << " " << len << " " << at << " wide " << used;
                }
            }
        }
        // Nothing but delimiters, up to the longest text written in one step.
        for (size_t len : {63, 64, 127, 128}) {
            const std::string text(len, '\\');
            const std::string buffer = text + std::string(TextInput::kSlack, ')');
            StringOutStream out;
            writePaddedStringThen(out, buffer.data(), len, "", 0);
            ASSERT_EQ(out.str(), std::string("(").append(escaped(text)).append(")"))
                << len << " wide " << used;
        }
    }
}

// A name's line feed would start a line of the document that a spooler reads as a
// structuring comment; every byte below 32 and 127 goes in as an octal escape instead.
TEST(NameString, ControlBytesAsOctalEscapes) {
    const struct {
        std::string name;
        std::string body;
    } cases[] = {
        {"plain/path.txt", "plain/path.txt"},
        {"a(b)\\c", "a\\(b\\)\\\\c"},
        {"\n%%Page: 2 2\n", "\\012%%Page: 2 2\\012"},
        {std::string("\0\x01\t\r\x1b\x1f\x7f", 7), "\\000\\001\\011\\015\\033\\037\\177"},
        // Printable bytes, digits after an escape and bytes above 127 stay as they are.
        {" ~\x80\xff", " ~\x80\xff"},
        {"\n123", "\\012123"},
    };
    for (const auto& c : cases) {
        StringOutStream out;
        out.write("<", 1);
        writeNameStringBody(out, c.name.data(), c.name.size());
        out.write(">", 1);
        EXPECT_EQ(out.str(), marked(c.body)) << c.body;
    }
}

} // namespace
