#include "postscript/overstrike.h"
#include "support/dyn_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The marks as letters: '.' none, 'B' bold, 'U' underlined, 'X' both.
std::string shown(const std::vector<unsigned char>& marks) {
    std::string text;
    for (unsigned char m : marks) {
        text += ".BUX"[m & 3];
    }
    return text;
}

TEST(Overstrike, ColumnsAndMarksAsALinePrinterStrikesThem) {
    struct Case {
        std::string line;
        bool decoded;
        bool switches;
        std::string text;
        std::string marks;
    } cases[] = {
        {"N\bNA\bAM\bME\bE x", false, false, "NAME x", "BBBB.."},
        {"_\bf_\bi_\bl_\be", false, false, "file", "UUUU"},
        {"x\b_", false, false, "x", "U"},
        {"_\b_", false, false, "_", "B"},
        {"_\bb\bb", false, false, "b", "X"},
        // A different character over one: the last one struck shows; over a blank too.
        {"ab\b\bcd", false, false, "cd", ".."},
        {" \bq", false, false, "q", "."},
        // Back past the start stays at the first column; a backspace first does nothing.
        {"a\b\b\bb", false, false, "b", "."},
        {"\bab", false, false, "ab", ".."},
        // Tabs go to the stops of the columns that result, not of the bytes.
        {"B\bBo\bo\tx", false, false, "Bo      x", "BB......."},
        {"\tB\bB", false, false, "        B", "........B"},
        // Backspace and tab back over the text: a tab moves without blanking.
        {"abcdefghij\b\b\b\b\b\b\b\b\b\b\tX", false, false, "abcdefghXj", ".........."},
        // Decoded text: the backspace is the pair 0, 8; a byte 8 alone is a glyph.
        {std::string("N\0\bN\x08", 5), true, false, "N\x08", "B."},
        // Font switches take no column and stay before the byte that needs them.
        {std::string("\x02\xE9\0\b\xE9z", 6), true, true, "\x02\xE9z", ".B."},
        {std::string("\x02\xE9\0\b_", 5), true, true, "\x02\xE9", ".U"},
        // The line ends in the font its original ended in.
        {std::string("\x02\xE9\x03\xE9\0\b\0\b\x02\xE9", 10), true, true, "\x02\xE9\x03\xE9\x02",
         ".B..."},
    };
    for (const Case& c : cases) {
        DynString line(c.line.data(), static_cast<uint32_t>(c.line.size()));
        ASSERT_TRUE(hasBackspace(line.c_str(), line.length(), c.decoded)) << c.line;
        std::vector<unsigned char> marks;
        resolveOverstrike(line, marks, c.decoded, c.switches, 8, 0);
        EXPECT_EQ(std::string(line.c_str(), line.length()), c.text) << c.line;
        EXPECT_EQ(shown(marks), c.marks) << c.line;
    }
}

TEST(Overstrike, BackspacesAreFoundAsTheReadingLeavesThem) {
    EXPECT_FALSE(hasBackspace("plain", 5, false));
    EXPECT_TRUE(hasBackspace("a\bb", 3, false));
    // Decoded: only the pair; a glyph byte 8 or a lone 0 is text.
    EXPECT_FALSE(hasBackspace("a\bb", 3, true));
    EXPECT_FALSE(hasBackspace(std::string("a\0b", 3).c_str(), 3, true));
    EXPECT_TRUE(hasBackspace(std::string("a\0\bb", 4).c_str(), 4, true));
}

} // namespace
