// The key decoder on its own: terminal bytes and terminal key numbers in, DOS key codes and
// mouse reports out.

#include "winlib/key_decoder.h"
#include "winlib/winlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the bytes, then says that nothing more follows, and collects the key codes.
std::vector<uint16_t> keysOf(KeyDecoder& d, const std::string& bytes) {
    d.feedBytes(bytes);
    // A trailing Esc stays pending because it may begin a sequence, so without the flush the
    // LoneEsc case would collect nothing. The flush also discards a sequence cut short, such as
    // "\x1b[1;".
    d.flush();
    std::vector<uint16_t> keys;
    DecodedInput in;
    // Takes until the queue is empty, so a test can call this again on the same decoder without
    // seeing earlier keys.
    while (d.take(in)) {
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot
        // compile in a function that returns a vector.
        EXPECT_FALSE(in.isMouse) << "unexpected mouse report";
        keys.push_back(in.key);
    }
    return keys;
}

struct KeyCase {
    // Becomes the suffix of the generated test name, so it must be unique in its table and hold
    // only characters that GoogleTest allows there.
    const char* name;
    std::string bytes;
    std::vector<uint16_t> keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
// It shows the case name instead of raw control bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyDecoderBytes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderBytes, GiveDosKeyCodes) {
    KeyDecoder d;
    EXPECT_EQ(keysOf(d, GetParam().bytes), GetParam().keys);
}

// Literals are split where a hex digit follows a \x escape: "\x1b1" in one piece would read as a
// single oversized escape. An unknown sequence is swallowed through its final byte, so "\x1b[99~a"
// leaves only 'a'. In the last case the second Esc discards "\x1b[2" and opens a new sequence,
// which gives KEY_DOWN.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyDecoderBytes,
    ::testing::Values(
        KeyCase{"Letters", "aZ", {'a', 'Z'}},
        KeyCase{"ControlKeys", "\t\r\b\x03", {KEY_TAB, KEY_ENTER, KEY_BACKSPACE, 3}},
        KeyCase{"DelByteIsBackspace", "\x7f", {KEY_BACKSPACE}},
        KeyCase{"LineFeedIsEnter", "\n", {KEY_ENTER}}, KeyCase{"LoneEsc", "\x1b", {KEY_ESC}},
        KeyCase{"EscTwice", "\x1b\x1b", {KEY_ESC, KEY_ESC}},
        KeyCase{"CsiArrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
        KeyCase{"Ss3Arrows", "\x1bOA\x1bOD", {KEY_UP, KEY_LEFT}},
        KeyCase{"HomeEndForms",
                "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
                {KEY_HOME, KEY_END, KEY_HOME, KEY_END, KEY_HOME, KEY_END, KEY_HOME, KEY_END}},
        KeyCase{"Editing", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {KEY_INS, KEY_DEL, 0x4900, 0x5100}},
        KeyCase{"ShiftTab", "\x1b[Z", {KEY_SHIFT_TAB}},
        KeyCase{"FunctionKeys", "\x1bOP\x1b[11~\x1b[21~\x1b[24~", {KEY_F1, KEY_F1, 0x4400, 0x8600}},
        KeyCase{"CtrlCursorKeys",
                "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~",
                {KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_CTRL_HOME, KEY_CTRL_END, KEY_CTRL_PGUP,
                 KEY_CTRL_PGDN}},
        KeyCase{"ShiftOrAltArrowsArePlain", "\x1b[1;2D\x1b[1;3C", {KEY_LEFT, KEY_RIGHT}},
        KeyCase{"AltLetterAndDigit",
                "\x1bx\x1b"
                "1",
                {0x2D00, 0x7800}},
        KeyCase{"UnknownSequenceDropped", "\x1b[99~a\x1b[?1;2cb", {'a', 'b'}},
        // Parameters past the int range name no key and no cell (2^32 + 2 is not Insert).
        KeyCase{"HugeParametersDropped",
                "\x1b[4294967298~a\x1b[123456789012345678901234567890~b\x1b[<0;4294967297;5Mc",
                {'a', 'b', 'c'}},
        KeyCase{"UnfinishedSequenceDropped", "\x1b[1;", {}},
        // The keypad in application mode (tmux, screen): SS3 and, with a modifier, CSI.
        KeyCase{"KeypadEnter", "\x1bOM\x1b[1;5M", {KEY_ENTER, KEY_ENTER}},
        KeyCase{"KeypadDigits", "\x1bOp\x1bOq\x1bOu\x1bOy\x1b[1;2r", {'0', '1', '5', '9', '2'}},
        KeyCase{"KeypadOperators",
                "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX",
                {'*', '+', ',', '-', '.', '/', '='}},
        // An Esc that comes while a sequence is unfinished is a key, not part of it.
        KeyCase{"EscEndsUnfinishedCsi", "\x1b[1;\x1b", {KEY_ESC}},
        KeyCase{"EscEndsUnfinishedSs3", "\x1bO\x1b", {KEY_ESC}},
        KeyCase{"EscEndsUnfinishedMouseReport", "\x1b[M \x1b", {KEY_ESC}},
        KeyCase{"EscAfterUnfinishedStartsAfresh", "\x1b[2\x1b[B\x1bO\x1bOA", {KEY_DOWN, KEY_UP}}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST(KeyDecoder, UnicodeCharactersBecomeCodePageCodes) {
    char32_t glyphs[256];
    // Fills every slot, so that only the three characters set below can match ordinary text. The
    // index of a slot is the key code its character produces.
    for (int i = 0; i < 256; ++i) {
        glyphs[i] = static_cast<char32_t>(0xE000 + i); // private-use stand-ins
    }
    glyphs[0x82] = U'\u00E9'; // é
    glyphs[0xE1] = U'\u00DF'; // ß
    glyphs[0x01] = U'\u263A'; // ☺
    KeyDecoder d;
    d.setCodePage(glyphs);
    // The bytes C3 A9 decode to U+00E9, which sits in slot 0x82, so the key is 0x82. In the second
    // call, C3 needs a continuation byte and 'z' is not one: C3 is dropped but 'z' still counts as
    // a key.
    EXPECT_EQ(keysOf(d, "\xC3\xA9\xC3\x9F\xE2\x98\xBA"), (std::vector<uint16_t>{0x82, 0xE1, 1}));
    // Not in the code page, a broken character, and a stray continuation byte: all dropped.
    EXPECT_EQ(keysOf(d, "\xE2\x82\xAC"
                        "a\xC3z\x80"),
              (std::vector<uint16_t>{'a', 'z'}));
}

TEST(KeyDecoder, EightBitBytesPassWhenNotUtf8) {
    KeyDecoder d;
    // UTF-8 decoding is on unless switched off. Left on, 0x82 would be a stray continuation byte
    // and be dropped.
    d.setUtf8(false);
    EXPECT_EQ(keysOf(d, "\x82\xE1"), (std::vector<uint16_t>{0x82, 0xE1}));
}

TEST(KeyDecoder, TerminalKeyNumbersMapToDosKeys) {
    KeyDecoder d;
    // Terminal key numbers go through the same feed() as bytes. These lie above 0xFF, so they
    // cannot be confused with a byte value.
    d.mapTerminalKey(0x103, KEY_UP);
    d.mapTerminalKey(0x230, KEY_CTRL_LEFT);
    d.feed(0x103);
    d.feed(0x230);
    d.feed(0x199); // not mapped: ignored
    d.feed('q');
    d.flush();
    std::vector<uint16_t> keys;
    DecodedInput in;
    while (d.take(in)) {
        keys.push_back(in.key);
    }
    EXPECT_EQ(keys, (std::vector<uint16_t>{KEY_UP, KEY_CTRL_LEFT, 'q'}));
}

TEST(KeyDecoder, EscWaitsForWhatFollows) {
    KeyDecoder d;
    d.feed(0x1b);
    // After a bare Esc the decoder holds back: something is pending but nothing can be taken. The
    // final 'B' settles the sequence, so no flush is needed.
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(d.ready(), 0u);
    d.feed('[');
    d.feed('B');
    EXPECT_FALSE(d.pending());
    DecodedInput in;
    ASSERT_TRUE(d.take(in));
    EXPECT_EQ(in.key, KEY_DOWN);
}

struct MouseCase {
    const char* name;
    std::string bytes;
    TermMouseReport::Kind kind;
    // A bit value, not the button number of the report: 1 is left, 2 right, 4 middle. It is 0 for
    // an X10 release, which does not tell which button went up.
    uint16_t button;
    // Counted from zero, while the terminal's reports count cells from one.
    int col, row;
};

void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyDecoderMouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(KeyDecoderMouse, GiveMouseReports) {
    const MouseCase& c = GetParam();
    KeyDecoder d;
    // There is no flush here, so the case also checks that a report is ready as soon as its last
    // byte arrives.
    d.feedBytes(c.bytes);
    DecodedInput in;
    ASSERT_TRUE(d.take(in));
    ASSERT_TRUE(in.isMouse);
    EXPECT_EQ(in.mouse.kind, c.kind);
    EXPECT_EQ(in.mouse.button, c.button);
    EXPECT_EQ(in.mouse.col, c.col);
    EXPECT_EQ(in.mouse.row, c.row);
    EXPECT_FALSE(d.take(in));
}

// X10 reports carry three bytes, each raised by 32. In X10RightPress, 0x22 gives button 2, 0x2A
// gives column 42 - 33 = 9 and 0x30 gives row 48 - 33 = 15. Adding 32 to the button value marks
// motion, hence '@' (64) for a left drag. The 0xF0 in X10HighColumn must be taken as a raw
// coordinate, 240 - 33 = 207, even though UTF-8 decoding is on. SGR reports use decimal numbers,
// so column 300 fits, and a final 'm' means release.
INSTANTIATE_TEST_SUITE_P(
    Reports, KeyDecoderMouse,
    ::testing::Values(
        MouseCase{"X10LeftPress", "\x1b[M !\"", TermMouseReport::Press, 1, 0, 1},
        MouseCase{"X10RightPress", "\x1b[M\x22\x2a\x30", TermMouseReport::Press, 2, 9, 15},
        MouseCase{"X10MiddlePress", "\x1b[M\x21\x21\x21", TermMouseReport::Press, 4, 0, 0},
        MouseCase{"X10Release", "\x1b[M#++", TermMouseReport::Release, 0, 10, 10},
        MouseCase{"X10LeftDrag", "\x1b[M@+,", TermMouseReport::Motion, 1, 10, 11},
        MouseCase{"X10HighColumn", "\x1b[M \xF0!", TermMouseReport::Press, 1, 207, 0},
        MouseCase{"SgrPress", "\x1b[<0;12;5M", TermMouseReport::Press, 1, 11, 4},
        MouseCase{"SgrRelease", "\x1b[<2;3;4m", TermMouseReport::Release, 2, 2, 3},
        MouseCase{"SgrDrag", "\x1b[<32;300;2M", TermMouseReport::Motion, 1, 299, 1}),
    [](const ::testing::TestParamInfo<MouseCase>& p) { return std::string(p.param.name); });

TEST(KeyDecoder, WheelReportsAreDropped) {
    KeyDecoder d;
    // Both reports carry button value 64: '`' is 96, less 32. Their bytes must still be consumed
    // in full, or the "!!" coordinates would come out as keys ahead of 'k'.
    d.feedBytes("\x1b[M`!!\x1b[<64;1;1Mk");
    d.flush();
    DecodedInput in;
    ASSERT_TRUE(d.take(in));
    EXPECT_FALSE(in.isMouse);
    EXPECT_EQ(in.key, 'k');
    EXPECT_FALSE(d.take(in));
}

} // namespace
