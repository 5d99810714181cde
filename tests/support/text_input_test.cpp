#include "support/text_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Everything a TextInput yields, with readSpan and single bytes mixed so that text passes
// through both readers.
std::string drain(TextInput& in) {
    std::string out;
    char tmp[200];
    for (int round = 0;; ++round) {
        if (round % 2 == 1) {
            out.append(tmp, in.readSpan(tmp, 150));
        }
        const int c = in.get();
        if (c == TextInput::kEnd) {
            return out;
        }
        out += static_cast<char>(c);
    }
}

// A text of about 2.5 MB: lines without carriage returns, a stretch in the second MB with
// them (and one at the last byte of each of the first two 128 KB reads), so that reading crosses
// many reads and switches between blocks that need translating and blocks that do not.
std::string bigText(bool crlf) {
    std::string s;
    for (int i = 0; s.size() < 2'500'000; ++i) {
        s += "line " + std::to_string(i) + " of the text\f";
        s += (crlf && s.size() > 1'100'000 && s.size() < 1'400'000) ? "\r\r\n" : "\n";
    }
    if (crlf) {
        s[131071] = '\r';
        s[262143] = '\r';
    }
    return s;
}

std::string translated(const std::string& raw) {
    std::string out;
    for (char c : raw) {
        if (c == 26) {
            break;
        }
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// Compares long texts by their first difference, not by printing them whole.
void expectSameText(const std::string& got, const std::string& want) {
    const auto diff = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    EXPECT_TRUE(got == want) << "sizes " << got.size() << " and " << want.size()
                             << ", first difference at " << (diff.first - got.begin());
}

std::string writeTemp(const std::string& data) {
    char path[] = "/tmp/quillet_text_input_XXXXXX";
    const int fd = ::mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    ::close(fd);
    return path;
}

} // namespace

TEST(TextInputFile, LargeFileGivesTheTranslatedText) {
    struct Case {
        const char* name;
        std::string raw;
    };
    std::string withEnd = bigText(false);
    withEnd[1'800'000] = 26;
    const Case cases[] = {
        {"plain", bigText(false)},
        {"carriage returns", bigText(true)},
        {"end mark past the first MB", withEnd},
        {"small", "a\r\nb\fc"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeTemp(c.raw);
        TextInput file;
        ASSERT_TRUE(file.open(path.c_str()));
        expectSameText(drain(file), translated(c.raw));
        EXPECT_EQ(file.readError(), 0);
        ::unlink(path.c_str());

        TextInput memory;
        memory.openMemory(c.raw.data(), c.raw.size());
        expectSameText(drain(memory), translated(c.raw));
    }
}

TEST(TextInputFile, FileThatGrowsWhileReadIsReadToItsNewEnd) {
    const std::string first = bigText(true);
    const std::string path = writeTemp(first);
    TextInput in;
    ASSERT_TRUE(in.open(path.c_str()));
    std::string got(1000, '\0');
    ASSERT_EQ(in.readSpan(got.data(), 5), 5u); // "line "
    FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fputs("tail\r\n", f);
    std::fclose(f);
    expectSameText("line " + drain(in), translated(first + "tail\r\n"));
    ::unlink(path.c_str());
}

TEST(TextInputFile, PipeIsRead) {
    const std::string raw = "one\r\ntwo\n\x1a"
                            "after";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], raw.data(), raw.size()), static_cast<ssize_t>(raw.size()));
    ::close(fds[1]);
    const std::string path = "/dev/fd/" + std::to_string(fds[0]);
    TextInput in;
    ASSERT_TRUE(in.open(path.c_str()));
    EXPECT_EQ(drain(in), "one\ntwo\n");
    ::close(fds[0]);
}

// Looking ahead for the first byte that is not ASCII, and reading the whole text again from
// the start afterwards, in a file and in memory; the look ahead finds the byte wherever the
// reads cut the text, and gives nothing for text that is ASCII to its end.
TEST(TextInputFile, LookAheadToTheFirstNonAsciiByteThenReadFromTheStart) {
    struct Case {
        const char* name;
        std::string raw;
        std::string ahead; // the bytes the look ahead returns
        bool whole;
    };
    const std::string ascii(100'000, 'a');
    std::string far = std::string(150'000, 'b') + "caf\xC3\xA9";
    const std::string tail(200'000, 'c');
    const Case cases[] = {
        {"accent after 100 KB", ascii + "\xC3\xA9 end\n", "\xC3\xA9 end\n", true},
        {"accent past a second block", far + tail,
         "\xC3\xA9" + tail.substr(0, TextInput::kFirstBlock - 2), false},
        {"all ASCII", ascii + ascii, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeTemp(c.raw);
        TextInput file;
        ASSERT_TRUE(file.open(path.c_str()));
        TextInput memory;
        memory.openMemory(c.raw.data(), c.raw.size());
        for (TextInput* in : {&file, &memory}) {
            size_t n = 0;
            bool whole = false;
            const char* block = in->firstBlock(n, whole);
            ASSERT_EQ(std::string(block, n), c.raw.substr(0, TextInput::kFirstBlock));
            block = in->blockFromFirstNonAscii(n, whole);
            EXPECT_TRUE(std::string(block, n) == c.ahead) << n;
            EXPECT_EQ(whole, c.whole);
            ASSERT_TRUE(in->rewind());
            expectSameText(drain(*in), c.raw);
            EXPECT_EQ(in->readError(), 0);
        }
        ::unlink(path.c_str());
    }
}
