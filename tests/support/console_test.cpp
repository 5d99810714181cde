// What of outside text (names, other programs' words) may reach the terminal as it is.

#include "support/console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a table of byte strings through terminalSafe and compares each result byte for byte.
// Several rows put the ends of a replaced range beside neighbours that must pass, so a bound off
// by one fails.
TEST(TerminalSafe, ControlCharactersBecomeQuestionMarks) {
    const struct {
        const char* what;
        std::string text;
        // Sets the unit of replacement: if true, E2 80 AE is one character and gives one question
        // mark; if false, only its middle byte is a C1 control, giving E2 ? AE.
        bool utf8;
        bool keepLines;
        std::string shown;
    } cases[] = {
        {"C0 controls and DEL", "a\x1b[2J\x7f\tb\n", true, false, "a?[2J??b?"},
        {"line feeds and tabs kept for lines", "a\tb\n\x1b", true, true, "a\tb\n?"},
        {"a C1 CSI in UTF-8",
         "x\xc2\x9b"
         "31m",
         true, false, "x?31m"},
        {"the first and last C1 in UTF-8", "\xc2\x80\xc2\x9f", true, false, "??"},
        {"letters beside C1 stay in UTF-8", "\xc2\xa0\xc3\xa9\xe2\x82\xac", true, false,
         "\xc2\xa0\xc3\xa9\xe2\x82\xac"},
        {"bidi overrides",
         "\xe2\x80\xaa\xe2\x80\xae"
         "abc\xe2\x80\xa9\xe2\x80\xaf",
         true, false, "??abc\xe2\x80\xa9\xe2\x80\xaf"},
        {"bidi isolates", "\xe2\x81\xa5\xe2\x81\xa6\xe2\x81\xa9\xe2\x81\xaa", true, false,
         "\xe2\x81\xa5??\xe2\x81\xaa"},
        {"a raw C1 byte outside a sequence in UTF-8",
         "a\x9b"
         "b\xe9",
         true, false, "a?b\xe9"},
        {"raw C1 bytes in an 8-bit set", "\xc2\x9b\x80\xa0\xff", false, false, "\xc2??\xa0\xff"},
        {"UTF-8 bidi bytes in an 8-bit set", "\xe2\x80\xae", false, false, "\xe2?\xae"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets later rows run after a mismatch, so the label tells which row failed.
        EXPECT_EQ(terminalSafe(c.text, c.utf8, c.keepLines), c.shown) << c.what;
    }
}

} // namespace
