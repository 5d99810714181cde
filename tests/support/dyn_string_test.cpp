#include "support/blocks.h"
#include "support/dyn_string.h"
#include "support/text_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include <string>
#include <vector>

namespace {

std::string text(const DynString& s) {
    return std::string(s.c_str(), s.length());
}

// A repeatable sequence of numbers below n (a linear congruential generator).
struct Random {
    uint32_t seed;
    uint32_t operator()(uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    }
};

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

// Tab expansion as plain column arithmetic, with the capacity the growth rule reaches (two tab
// widths more whenever fewer than one tab width is spare at a tab).
void referenceExpand(const std::string& in, uint32_t capacity, uint32_t t, std::string& out,
                     uint32_t& grownCapacity) {
    out.clear();
    uint32_t spare = capacity - static_cast<uint32_t>(in.size()) - 1;
    for (char c : in) {
        if (c != '\t') {
            out += c;
            continue;
        }
        if (spare < t) {
            capacity += 2 * t;
            spare += 2 * t;
        }
        size_t blanks = t - out.size() % t;
        spare -= static_cast<uint32_t>(blanks - 1);
        out.append(blanks, ' ');
    }
    grownCapacity = capacity;
}

TEST(DynStringTabs, ManyTabsInATightBufferMatchColumnArithmetic) {
    for (bool wide : {false, true}) {
        const BlockWidthScope width(wide);
        const bool used = width.wide();
        // Runs of tabs near the end of a full buffer make it grow several times; every byte of
        // the result must be a blank or a byte of the text (no stale buffer contents).
        Random next{12345};
        // Lengths on both sides of 128 and tab widths on both sides of 16: short texts with
        // narrow tabs take another path than the rest.
        for (int round = 0; round < 1000; ++round) {
            std::string in;
            size_t len = next(300);
            for (size_t i = 0; i < len; ++i) {
                in += next(3) == 0 ? '\t' : static_cast<char>('a' + next(26));
            }
            uint32_t t = 1 + next(20);
            uint32_t capacity = static_cast<uint32_t>(in.size()) + 1 + next(4);
            DynString s(capacity);
            s.assign(in.data(), static_cast<uint32_t>(in.size()));
            s.expandTabs(static_cast<int>(t));
            std::string want;
            uint32_t wantCapacity = 0;
            referenceExpand(in, capacity, t, want, wantCapacity);
            ASSERT_EQ(text(s), want) << "round " << round << " wide " << used;
            ASSERT_EQ(s.capacity(), wantCapacity) << "round " << round << " wide " << used;
            ASSERT_EQ(s.c_str()[s.length()], '\0');
        }
    }
}

TEST(DynStringTabs, ALongLineOfTabsGrowsToTheSameSize) {
    // Half a million tabs between letters in an exactly fitting buffer: the result and the
    // capacity are those of growing tab by tab.
    std::string in;
    for (int i = 0; i < 500000; ++i) {
        in += i % 3 == 0 ? "ab\t" : "\t";
    }
    DynString s(in.data(), static_cast<uint32_t>(in.size()));
    s.expandTabs(8);
    std::string want;
    uint32_t wantCapacity = 0;
    referenceExpand(in, static_cast<uint32_t>(in.size()) + 1, 8, want, wantCapacity);
    ASSERT_EQ(s.length(), want.size());
    EXPECT_TRUE(text(s) == want);
    EXPECT_EQ(s.capacity(), wantCapacity);
}

TEST(DynStringTabs, TextWithoutTabsKeepsItsBuffer) {
    DynString s("no tabs here");
    const char* before = s.c_str();
    s.expandTabs(8);
    EXPECT_EQ(s.capacity(), 13u);
    EXPECT_EQ(s.c_str(), before);
}

TEST(DynStringTabs, TabsLeftBehindTheTextDoNotCount) {
    for (bool wide : {false, true}) {
        const BlockWidthScope width(wide);
        const bool used = width.wide();
        // A shorter text over a buffer full of tabs: only the tabs inside the text expand,
        // whether the text is shorter than 64 bytes, between 64 and 128 or longer.
        for (uint32_t len : {5u, 63u, 64u, 65u, 127u, 128u, 129u}) {
            DynString s(300);
            s.assign(std::string(299, '\t').data(), 299);
            std::string in(len, 'x');
            in[1] = '\t';
            s.assign(in.data(), len);
            s.expandTabs(4);
            EXPECT_EQ(text(s), "x   " + std::string(len - 2, 'x')) << len << " wide " << used;
            EXPECT_EQ(s.capacity(), 300u) << len << " wide " << used;
        }
    }
}

TEST(DynStringTabs, ExpandedLengthIsCountedIn64Bits) {
    const std::string wide(140000, '\t');
    struct Case {
        std::string in;
        int tab;
        uint64_t length;
    } cases[] = {
        {"", 8, 0},      {"a\tb", 8, 9},         {"12345678\tx", 8, 17},
        {"ab\tc", 0, 4}, {"\t\t", 32767, 65534}, {wide, 32767, 4587380000ull},
    };
    for (const Case& c : cases) {
        DynString s(c.in.data(), static_cast<uint32_t>(c.in.size()));
        EXPECT_EQ(s.expandedLength(c.tab), c.length) << c.in.size();
        EXPECT_TRUE(s.expandsWithin(c.tab, c.length));
        EXPECT_EQ(s.expandsWithin(c.tab, c.length - 1), c.length == 0);
    }
}

// Sizes past 2^32 never wrap: they fail as an allocation does (bad_alloc without the
// program's handler), before anything is read or written.
TEST(DynString, TextsOf4GiBOrMoreFailAsAnAllocation) {
    const std::string tabs(140000, '\t');
    DynString expanded(tabs.data(), static_cast<uint32_t>(tabs.size()));
    EXPECT_THROW(expanded.expandTabs(32767), std::bad_alloc);
    const char small[] = "x";
    DynString appended("ab");
    EXPECT_THROW(appended.append(small, UINT32_MAX - 2), std::bad_alloc);
    DynString assigned("ab");
    EXPECT_THROW(assigned.assign(small, UINT32_MAX), std::bad_alloc);
}

// Expanding a text in parts of every size, with rooms of every size, gives the bytes of
// expanding it whole; counting alone gives their number.
TEST(DynStringTabs, ExpansionInPartsMatchesTheWholeText) {
    Random next{777};
    for (int round = 0; round < 500; ++round) {
        std::string in;
        const size_t len = next(200);
        for (size_t i = 0; i < len; ++i) {
            in += next(4) == 0 ? '\t' : static_cast<char>('a' + next(26));
        }
        const int t = round % 10 == 0 ? 300 : static_cast<int>(next(20)) - 1;
        DynString whole(in.data(), static_cast<uint32_t>(in.size()));
        whole.expandTabs(t);
        const std::string want = text(whole);
        for (bool count : {false, true}) {
            PartTabExpansion tabs(t);
            std::string got;
            size_t counted = 0;
            for (size_t at = 0; at < in.size() || tabs.pending();) {
                const size_t end = std::min(in.size(), at + 1 + next(50));
                const char* from = in.data() + at;
                const char* stop = in.data() + end;
                while (from != stop || (end == in.size() && tabs.pending())) {
                    char out[64];
                    const size_t room = 1 + next(sizeof out);
                    const size_t k = tabs.expand(from, stop, count ? nullptr : out, room);
                    ASSERT_LE(k, room);
                    got.append(out, count ? 0 : k);
                    counted += k;
                }
                at = end;
            }
            ASSERT_EQ(counted, want.size()) << "round " << round;
            if (!count) {
                ASSERT_EQ(got, want) << "round " << round;
            }
        }
    }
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

TEST(DynStringReadLine, LongLinesLeaveTheExactCapacityTheyNeed) {
    // Each long line is read in chunks of the capacity it starts with; afterwards the
    // buffer holds exactly the longest line so far plus its terminator.
    struct Step {
        size_t length;
        uint32_t capacityAfter;
    } steps[] = {{500, 501}, {300, 501}, {1000, 1001}, {1001, 1002}, {1000 * 1000, 1000001}};
    std::string data;
    for (const Step& step : steps) {
        data += std::string(step.length, static_cast<char>('a' + step.length % 26)) + "\n";
    }
    Reader r(data);
    DynString line(81);
    for (const Step& step : steps) {
        line.readLine(r.in);
        ASSERT_EQ(line.length(), step.length);
        EXPECT_EQ(line.c_str()[step.length - 1], static_cast<char>('a' + step.length % 26));
        EXPECT_EQ(line.capacity(), step.capacityAfter) << step.length;
    }
}

// A line read as a start and rests of at most max bytes: each part is max bytes but the
// last, together they are the line readLine gives, form feeds and the end of the text stop
// a line as they do there, and the buffer never grows past max + 1.
TEST(DynStringReadLine, LinesInPartsJoinToTheWholeLines) {
    const std::string big(300 * 1024, 'q');
    struct Case {
        std::string data;
        uint32_t max;
    } cases[] = {
        {"abcdef\nxy\n", 4},         {"abcd\nabcde\n\n", 4}, {"abcdefg\fh\n\f\n", 3},
        {"ab\r\ncd\r\r\ref\rgh", 2}, {"abcdefgh", 4},        {"a\n", 1},
        {big + "\n" + big, 100000},  {big + "x\fy", 7},
    };
    for (const Case& c : cases) {
        Reader whole(c.data);
        Reader parts(c.data);
        DynString wholeLine(81);
        DynString line(81);
        for (;;) {
            if (whole.in.peek() == '\f') {
                ASSERT_EQ(parts.in.get(), whole.in.get());
                continue;
            }
            wholeLine.readLine(whole.in);
            const bool ended = line.readLineStart(parts.in, c.max);
            ASSERT_EQ(parts.in.failed(), whole.in.failed()) << c.data.substr(0, 20);
            if (whole.in.failed()) {
                break;
            }
            std::string joined = text(line);
            for (bool done = ended; !done;) {
                ASSERT_EQ(line.length(), c.max);
                done = line.readLineRest(parts.in, c.max);
                joined += text(line);
            }
            EXPECT_LE(line.capacity(), std::max(81u, c.max + 1));
            ASSERT_TRUE(joined == text(wholeLine)) << c.data.substr(0, 20) << " max " << c.max;
        }
    }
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

TEST(DynStringReadLine, FormFeedsAcrossReadBuffersMatchASimpleSplit) {
    // Form feeds before, after and at the edges of the reader's 64 KiB blocks, with line
    // feeds and carriage returns around them.
    std::string data;
    for (int i = 0; data.size() < 300 * 1024; ++i) {
        data.append(static_cast<size_t>(i * 7 % 97), static_cast<char>('a' + i % 26));
        data += i % 5 == 0 ? "\f" : "";
        data += i % 3 == 0 ? "\r\n" : "\n";
    }
    for (size_t edge : {size_t(64 * 1024 - 1), size_t(64 * 1024), size_t(128 * 1024 + 1)}) {
        data[edge] = '\f';
    }
    std::string plain;
    for (char c : data) {
        if (c != '\r') {
            plain += c;
        }
    }
    // The expected items in order: "<FF>" for each form feed, and each line: the text before
    // a line feed, or the text before a form feed when there is any (a form feed at the
    // start of a line is not a line of its own).
    std::vector<std::string> want;
    std::string current;
    for (char c : plain) {
        if (c == '\n' || (c == '\f' && !current.empty())) {
            want.push_back(current);
            current.clear();
        }
        if (c == '\f') {
            want.push_back("<FF>");
        } else if (c != '\n') {
            current += c;
        }
    }
    if (!current.empty()) {
        want.push_back(current);
    }
    Reader r(data);
    DynString line(81);
    std::vector<std::string> got;
    for (;;) {
        if (r.in.peek() == '\f') {
            r.in.get();
            got.push_back("<FF>");
            continue;
        }
        line.readLine(r.in);
        if (r.in.failed()) {
            break;
        }
        got.push_back(text(line));
    }
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got, want);
}

} // namespace
