#include "support/dyn_string.h"
#include "support/text_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const DynString& s) {
    return std::string(s.c_str(), s.length());
}

TEST(DynStringTabs, ExpandsToTheNextStop) {
    struct Case {
        const char* in;
        int tab;
        const char* out;
    } cases[] = {
        {"a\tb", 8, "a       b"},
        {"\t", 8, "        "},
        {"12345678\tx", 8, "12345678        x"},
        {"a\tb\tc", 4, "a   b   c"},
        {"\t\t", 1, "  "},
        {"ab\tc", 0, "ab c"}, // below 1 acts as 1
    };
    for (const Case& c : cases) {
        DynString s(c.in);
        s.expandTabs(c.tab);
        EXPECT_EQ(text(s), c.out) << c.in;
        EXPECT_LT(s.length(), s.capacity());
    }
}

TEST(DynStringTabs, TextWithoutTabsKeepsItsBuffer) {
    DynString s("no tabs here");
    const char* before = s.c_str();
    s.expandTabs(8);
    EXPECT_EQ(s.capacity(), 13u);
    EXPECT_EQ(s.c_str(), before);
}

TEST(DynString, ReserveGrowsExactlyAndKeepsZeroBytes) {
    DynString s("a\0b", 3);
    s.reserve(10);
    EXPECT_EQ(s.capacity(), 10u);
    s.append("c");
    EXPECT_EQ(text(s), std::string("a\0bc", 4));
    s.toUpper();
    EXPECT_EQ(text(s), std::string("A\0BC", 4));
    DynString none(0u);
    DynString copy(none);
    EXPECT_EQ(copy.capacity(), 0u);
    EXPECT_STREQ(copy.c_str(), "");
}

struct Reader {
    explicit Reader(const std::string& d) : data(d) { in.openMemory(data.data(), data.size()); }
    std::string data;
    TextInput in;
};

TEST(DynStringReadLine, StopsBeforeFormFeedAndDropsCarriageReturns) {
    Reader r("abc\fdef\r\n\f\nlast");
    DynString line(81);
    line.readLine(r.in);
    EXPECT_EQ(text(line), "abc");
    EXPECT_EQ(r.in.peek(), '\f');
    line.readLine(r.in); // a caller that does not take the form feed gets an empty line
    EXPECT_EQ(text(line), "");
    EXPECT_EQ(r.in.get(), '\f');
    line.readLine(r.in);
    EXPECT_EQ(text(line), "def");
    r.in.get();
    line.readLine(r.in);
    EXPECT_EQ(text(line), "");
    line.readLine(r.in);
    EXPECT_EQ(text(line), "last");
    EXPECT_FALSE(r.in.failed());
    line.readLine(r.in);
    EXPECT_TRUE(r.in.failed());
}

TEST(DynStringReadLine, LongLinesAreAssembledFromChunks) {
    std::string longLine(200, 'x');
    Reader r(longLine + "\nnext\n");
    DynString line(81);
    line.readLine(r.in);
    EXPECT_EQ(text(line), longLine);
    EXPECT_EQ(line.capacity(), 201u);
    line.readLine(r.in);
    EXPECT_EQ(text(line), "next");
}

TEST(DynStringReadLine, ALastLineFillingWholeChunksIsNotLost) {
    Reader r(std::string(160, 'y')); // exactly two chunks of 80, no final line feed
    DynString line(81);
    line.readLine(r.in);
    EXPECT_EQ(line.length(), 160u);
    EXPECT_FALSE(r.in.failed());
    line.readLine(r.in);
    EXPECT_TRUE(r.in.failed());
}

TEST(DynStringReadLine, ZeroBytesAreOrdinaryAndByte26EndsTheFile) {
    Reader r(std::string("a\0b\nc\x1a"
                         "hidden\n",
                         13));
    DynString line(81);
    line.readLine(r.in);
    EXPECT_EQ(text(line), std::string("a\0b", 3));
    line.readLine(r.in);
    EXPECT_EQ(text(line), "c");
    line.readLine(r.in);
    EXPECT_TRUE(r.in.failed());
}

} // namespace
