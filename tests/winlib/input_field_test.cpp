// Input fields and the field editor on the virtual backend.

#include "input_fixture.h"
#include "winlib/cp437.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Like the other extended keys it has a zero low byte, whereas a typed character such as 'a' is
// the bare character code. The editor is expected to ignore it.
constexpr uint16_t KEY_PGUP = 0x4900;

// A field edited at content (2, 3) of a window whose interior starts at screen (1, 1).
class FieldTest : public InputTest {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests use w without
    // checking it again.
    void SetUp() override {
        InputTest::SetUp();
        w = openWindow(1, 1, 60, 20, 0x70);
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override {
        // Fields made through make(), or added to the list by a test itself, are released here
        // before the base fixture is taken down. A field must therefore not be freed by its test
        // as well.
        for (Field* f : fields) {
            FldFree(f);
        }
        InputTest::TearDown();
    }

    // Creates a field with blanks as its explicit fill, whatever type it gets later. The fill is
    // set before the text because FldSetFill can rewrite the value, as DefaultFillFollowsTheType
    // shows. A null text leaves the value as the fill made it.
    Field* make(const char* tmpl, const char* text = nullptr, const char* label = "") {
        Field* f = FldCreate(label, tmpl);
        EXPECT_NE(f, nullptr);
        if (f) {
            fields.push_back(f);
            FldSetFill(f, ' ');
            if (text) {
                FldSetText(f, text);
            }
        }
        return f;
    }

    // The cursor's position 1..N in the field (0 when it is not on an underscore).
    int cursorPosition(const Field* f) const {
        // Turns the window column into an index into the template by taking off the field's column
        // and its label, then counts underscores up to and including that cell. In "____.__" the
        // last cell has index 6 and gives position 6, because the point is not counted. This holds
        // only for fields edited in w at fieldX.
        int cell = w->view->cursorCol - fieldX - static_cast<int>(std::strlen(f->label));
        if (cell < 0 || f->tmpl[cell] != '_') {
            return 0;
        }
        int pos = 0;
        for (int i = 0; i <= cell; ++i) {
            pos += f->tmpl[i] == '_' ? 1 : 0;
        }
        return pos;
    }

    int edit(Field* f) { return FldEdit(w, fieldX, fieldY, f); }

    Window* w = nullptr;
    std::vector<Field*> fields;
    static constexpr int fieldX = 2, fieldY = 3;
};

// One scripted edit. The value holds just the characters on underscores, padded with the fill, so
// a template of "____.__" needs six characters here and not seven. keepWhole comes last with a
// default so that most cases can leave it out.
struct EditCase {
    const char* name;
    const char* tmpl;
    const char* text; // set before the edit
    bool holdAtEnd;
    std::vector<uint16_t> keys;
    const char* value; // after the edit
    int position;      // cursor position after the edit
    uint16_t ended;    // code FldEdit returned
    bool keepWhole = false;
};

// Test listings show the case by its name rather than as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldEditing : public FieldTest, public ::testing::WithParamInterface<EditCase> {};

// The whole script is queued before the edit, since FldEdit returns only when a key ends it.
// Checking that the script is used up catches an edit that ends too early with the right value.
// The text is set a second time for keepWhole because the flag has to be on when an overlong text
// arrives.
TEST_P(FieldEditing, KeysGiveValueCursorAndCode) {
    const EditCase& c = GetParam();
    Field* f = make(c.tmpl, c.text);
    f->holdAtEnd = c.holdAtEnd ? 1 : 0;
    f->keepWhole = c.keepWhole ? 1 : 0;
    if (c.keepWhole && c.text != nullptr) {
        FldSetText(f, c.text); // a text longer than the field now marks it cut
    }
    vp.pushKeys(c.keys);
    EXPECT_EQ(edit(f), c.ended);
    EXPECT_STREQ(f->value, c.value);
    EXPECT_EQ(cursorPosition(f), c.position);
    EXPECT_TRUE(vp.scriptDone()) << "the edit ended before all keys were read";
}

// Ten positions, so each expected value for this template is ten characters long, blanks included.
const char* T10 = "__________";

// In LiteralJump, typing 12 and then a point moves the digits up against the literal, giving "
// 12" before it; the 5 lands on position 5 and the cursor on 6, so the value is "  125 ". Without
// holdAtEnd, a character typed on the last position is stored and also ends the edit, and its own
// code is returned: "abcd" plus x gives "abcdx" and 'x'. With the flag, the cursor stays there and
// the next character replaces the last one.
INSTANTIATE_TEST_SUITE_P(
    Keys, FieldEditing,
    ::testing::Values(
        EditCase{"Typing", T10, "", false, {'a', 'b', 'c', KEY_ENTER}, "abc       ", 4, KEY_ENTER},
        EditCase{"BackspaceInside",
                 T10,
                 "hello",
                 false,
                 {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE, KEY_ENTER},
                 "helo      ",
                 3,
                 KEY_ENTER},
        EditCase{"BackspaceOnFirstDoesNothing",
                 T10,
                 "hello",
                 false,
                 {KEY_BACKSPACE, KEY_ENTER},
                 "hello     ",
                 1,
                 KEY_ENTER},
        EditCase{
            "Del", T10, "hello", false, {KEY_RIGHT, KEY_DEL, KEY_TAB}, "hllo      ", 2, KEY_TAB},
        EditCase{"InsertMode",
                 T10,
                 "hello",
                 false,
                 {KEY_INS, 'X', KEY_ENTER},
                 "Xhello    ",
                 2,
                 KEY_ENTER},
        EditCase{"InsertIntoFullDropsLast",
                 "_____",
                 "abcde",
                 false,
                 {KEY_INS, 'X', KEY_ENTER},
                 "Xabcd",
                 2,
                 KEY_ENTER},
        EditCase{"HomeAndEnd",
                 T10,
                 "hello",
                 false,
                 {KEY_END, KEY_HOME, KEY_END, KEY_UP},
                 "hello     ",
                 10,
                 KEY_UP},
        EditCase{
            "RightOnLastEnds", T10, "", true, {KEY_END, KEY_RIGHT}, "          ", 10, KEY_RIGHT},
        EditCase{"LeftOnFirstEnds", T10, "", false, {KEY_LEFT}, "          ", 1, KEY_LEFT},
        EditCase{"NextWord",
                 T10,
                 "ab cd",
                 true,
                 {KEY_CTRL_RIGHT, KEY_ENTER},
                 "ab cd     ",
                 4,
                 KEY_ENTER},
        EditCase{"NextWordStopsAfterTheLastWord",
                 T10,
                 "ab cd",
                 true,
                 {KEY_CTRL_RIGHT, KEY_CTRL_RIGHT, KEY_ENTER},
                 "ab cd     ",
                 6,
                 KEY_ENTER},
        EditCase{"NextWordOverBlanksToTheEndAndOut",
                 T10,
                 "ab cd",
                 false,
                 {KEY_CTRL_RIGHT, KEY_CTRL_RIGHT, KEY_CTRL_RIGHT, KEY_CTRL_RIGHT},
                 "ab cd     ",
                 10,
                 KEY_CTRL_RIGHT},
        EditCase{"PreviousWord",
                 T10,
                 "ab cd",
                 false,
                 {KEY_END, KEY_CTRL_LEFT, KEY_ENTER},
                 "ab cd     ",
                 4,
                 KEY_ENTER},
        EditCase{"PreviousWordToTheStartAndOut",
                 T10,
                 "ab cd",
                 false,
                 {KEY_END, KEY_CTRL_LEFT, KEY_CTRL_LEFT, KEY_CTRL_LEFT},
                 "ab cd     ",
                 1,
                 KEY_CTRL_LEFT},
        EditCase{"PreviousWordStopsAfterALiteral",
                 " _____ ",
                 "   x",
                 false,
                 {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_CTRL_LEFT, KEY_ENTER},
                 "   x ",
                 1,
                 KEY_ENTER},
        EditCase{"CtrlHomeClearsAll",
                 T10,
                 "hello",
                 false,
                 {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_HOME, KEY_ENTER},
                 "          ",
                 3,
                 KEY_ENTER},
        EditCase{"CtrlEndClearsToTheEnd",
                 T10,
                 "hello",
                 false,
                 {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_END, KEY_ENTER},
                 "he        ",
                 3,
                 KEY_ENTER},
        EditCase{"LiteralJump",
                 "____.__",
                 "",
                 false,
                 {'1', '2', '.', '5', KEY_ENTER},
                 "  125 ",
                 6,
                 KEY_ENTER},
        EditCase{"HoldAtEndReplacesTheLast",
                 "_____",
                 "abcd",
                 true,
                 {KEY_END, 'x', 'y', KEY_ENTER},
                 "abcdy",
                 5,
                 KEY_ENTER},
        // A field that keeps its value whole refuses what would push out or replace the
        // last character after typing there; moving the cursor lets it be replaced again.
        EditCase{"KeepWholeRefusesKeysPastTheEnd",
                 "_____",
                 "",
                 true,
                 {'a', 'b', 'c', 'd', 'e', 'f', 'g', KEY_ENTER},
                 "abcde",
                 5,
                 KEY_ENTER,
                 true},
        EditCase{"KeepWholeReplacesAgainAfterAMove",
                 "_____",
                 "abcd",
                 true,
                 {KEY_END, 'x', 'y', KEY_LEFT, 'z', 'w', 'v', KEY_ENTER},
                 "abczw",
                 5,
                 KEY_ENTER,
                 true},
        EditCase{"KeepWholeRefusesInsertingIntoAFullValue",
                 "_____",
                 "abcde",
                 true,
                 {KEY_INS, 'X', KEY_INS, KEY_ENTER},
                 "abcde",
                 1,
                 KEY_ENTER,
                 true},
        // Given a text longer than itself, such a field shows only its start: a change
        // would drop the rest, so only clearing the whole field is taken.
        EditCase{
            "KeepWholeRefusesChangesToACutValue",
            "_____",
            "abcdefg",
            true,
            {'x', KEY_DEL, KEY_END, KEY_BACKSPACE, KEY_CTRL_END, KEY_INS, 'y', KEY_INS, KEY_ENTER},
            "abcde",
            5,
            KEY_ENTER,
            true},
        EditCase{"KeepWholeTakesKeysOnceACutValueIsCleared",
                 "_____",
                 "abcdefg",
                 true,
                 {KEY_CTRL_HOME, 'x', 'y', KEY_ENTER},
                 "xy   ",
                 3,
                 KEY_ENTER,
                 true},
        EditCase{"TypingIntoTheLastEndsWithoutHold",
                 "_____",
                 "abcd",
                 false,
                 {KEY_END, 'x'},
                 "abcdx",
                 5,
                 'x'},
        EditCase{"HelpAndOtherExtendedKeysAreIgnored",
                 T10,
                 "hi",
                 false,
                 {KEY_F1, KEY_PGUP, 0x3C00, KEY_ENTER},
                 "hi        ",
                 1,
                 KEY_ENTER},
        EditCase{
            "CtrlPgUpEnds", T10, "hi", false, {KEY_CTRL_PGUP}, "hi        ", 1, KEY_CTRL_PGUP}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

// The same field is edited again for each key, and the final check shows that none of these keys,
// Esc included, alters a value nobody typed into.
TEST_F(FieldTest, ExitKeysEndTheEdit) {
    Field* f = make(T10, "x");
    for (uint16_t key : {KEY_ENTER, KEY_DOWN, KEY_UP, KEY_TAB, KEY_SHIFT_TAB, KEY_CTRL_PGUP,
                         KEY_CTRL_PGDN, KEY_ESC}) {
        vp.pushKey(key);
        EXPECT_EQ(edit(f), key);
    }
    EXPECT_STREQ(f->value, "x         ");
}

// Insert mode belongs to the library and not to one edit. The second edit never presses Ins, yet Z
// pushes "ab" along to "Zab"; in overwrite mode the result would be "Zb".
TEST_F(FieldTest, InsertModeLastsAcrossEdits) {
    Field* f = make(T10, "ab");
    vp.pushKeys({KEY_INS, KEY_ENTER});
    edit(f);
    EXPECT_TRUE(insertMode);
    // The mask keeps the low five bits, the start line of the cursor's shape, and drops the bits
    // above them, so a cursor that is hidden again still shows which shape was set.
    EXPECT_EQ(vp.cursorStart() & 0x1F, 3) << "the insert-mode shape (hidden after the edit)";
    EXPECT_EQ(vp.cursorEnd(), 7);
    vp.pushKeys({'Z', KEY_ENTER});
    edit(f);
    EXPECT_STREQ(f->value, "Zab       ");
}

// Content cell (2, 3) is screen cell (3, 4), as the interior starts at (1, 1). The five label
// cells keep the window's attribute 70, while the template, from its leading blank on, is drawn in
// 07. The right arrow takes the cursor from position 1 to 2.
TEST_F(FieldTest, EditShowsLabelAndValueAndPutsTheCursorOnTheField) {
    Field* f = make(" ___ ", "12", "Size:");
    vp.pushKeys({KEY_RIGHT, KEY_ENTER});
    // Cleared first so that the last check can tell whether the edit put back the earlier value or
    // left its own window there.
    cursorWindow = nullptr;
    edit(f);
    EXPECT_EQ(vp.text(3, 4, 10, 1), "Size: 12  ");
    EXPECT_EQ(vp.attrText(3, 4, 6, 1), "70 70 70 70 70 07");
    EXPECT_EQ(cursorPosition(f), 2);
    EXPECT_EQ(cursorWindow, nullptr) << "the previous cursor window is back";
}

// The view is 20 columns wide and the field covers content columns 50 to 59, so 50 + 10 - 20 = 40
// is the smallest scroll that shows all of it. The field then begins 10 columns into the view, at
// screen column 20.
TEST_F(FieldTest, ScrolledWindowShowsTheWholeField) {
    Frame frame = frameOf(0x0000);
    Window* wide = WinCreate(10, 12, 20, 3, 80, 3, &frame, 0x70, 1, 1);
    ASSERT_NE(wide, nullptr);
    Field* f = make("__________", "far away");
    vp.pushKey(KEY_ENTER);
    EXPECT_EQ(FldEdit(wide, 50, 1, f), KEY_ENTER);
    EXPECT_EQ(wide->view->scrollCol, 40);
    EXPECT_EQ(vp.text(20, 13, 10, 1), "far away  ");
}

// The two strings are typed character by character into a field of this type. An empty rejected
// string means there is nothing to refuse.
struct ClassCase {
    uint8_t type;
    const char* accepted;
    const char* rejected;
};

void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << "type " << int(c.type);
}

class FieldClasses : public FieldTest, public ::testing::WithParamInterface<ClassCase> {};

// The rejected characters are typed first: if one were taken, it would occupy a position and push
// the accepted text out of place. Accepted strings must stay shorter than the twelve positions,
// because typing into the last one can end the edit before Enter is read.
TEST_P(FieldClasses, AcceptOnlyTheirCharacters) {
    const ClassCase& c = GetParam();
    Field* f = make("____________");
    FldSetType(f, c.type);
    FldSetFill(f, ' ');
    for (const char* p = c.rejected; *p; ++p) {
        // Without the cast, a char that is signed would be sign-extended, and '\x82' would become
        // the key code 0xFF82.
        vp.pushKey(static_cast<uint8_t>(*p));
    }
    vp.pushText(c.accepted);
    vp.pushKey(KEY_ENTER);
    edit(f);
    std::string expected(c.accepted);
    expected.resize(12, ' ');
    EXPECT_EQ(std::string(f->value), expected);
}

// The type bits add up: digits alone refuse the point, and FLD_POINT admits it but still no sign
// or blank. FLD_PRINTABLE stops short of 0x7F and the high half, and FLD_HIGH adds codes such as
// 0x80 and 0xFF without admitting 0x7F.
INSTANTIATE_TEST_SUITE_P(
    Types, FieldClasses,
    ::testing::Values(ClassCase{FLD_PRINTABLE, "aZ 9-.~", "\x01\x7f\x82"},
                      ClassCase{FLD_PRINTABLE | FLD_HIGH, "a\x82\xff~", "\x01\x7f"},
                      ClassCase{FLD_DIGITS | FLD_HIGH, "1\x80", "a "},
                      ClassCase{FLD_DIGITS, "0123", "a -+.x"},
                      ClassCase{FLD_DIGITS | FLD_POINT, "1.5", "a -+"},
                      ClassCase{FLD_LETTERS | FLD_SPACE, "ab CD", "1.-"},
                      ClassCase{FLD_SIGNS, "+-", "a1 ."}, ClassCase{FLD_ANY, "\x01\x7f\xe9", ""}));

// Field text in screen codes and back: UTF-8 the screen shows converts both ways; invalid,
// overlong or unshown characters do not convert.
TEST(ScreenCodes, Utf8TextConvertsWhereTheScreenShowsIt) {
    // The split literal keeps "be" from being read as more hex digits of \x9a. The overlong case
    // carries the bits of U+00E9, which the screen does have as 0x82, so a decoder that merely
    // joined the bits would wrongly accept it.
    struct Case {
        const char* utf8;
        const char* codes; // null: no conversion
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"\u00dcber caf\u00e9 \u2554\u2550\u00a0", "\x9a"
                                                   "ber caf\x82 \xc9\xcd\xff"},
        {"\u20ac", nullptr},       // not on the screen
        {"\xe6\x97\xa5", nullptr}, // CJK
        {"caf\xc3", nullptr},      // cut short
        {"\xc3(", nullptr},        // no continuation
        {"\xe0\x83\xa9", nullptr}, // overlong e acute
        {"\x82", nullptr},         // a code-page byte
    };
    for (const Case& c : cases) {
        std::string codes;
        const bool converted = utf8ToCp437(c.utf8, codes);
        EXPECT_EQ(converted, c.codes != nullptr) << c.utf8;
        // The second condition guards the comparison below: a conversion that should have failed
        // is already reported above, and there are no expected codes to compare with.
        if (converted && c.codes != nullptr) {
            EXPECT_EQ(codes, c.codes);
            EXPECT_EQ(cp437TextToUtf8(codes.c_str()), c.utf8);
        }
    }
}

// With the check off, a digits field takes the letter too. The two untouched positions stay blank
// and not '0', because make() set an explicit fill.
TEST_F(FieldTest, ClassCheckCanBeTurnedOff) {
    LibSetSetting(SET_FIELD_CHECK_CLASS, 0);
    Field* f = make("____");
    FldSetType(f, FLD_DIGITS);
    vp.pushKeys({'a', '1', KEY_ENTER});
    edit(f);
    EXPECT_STREQ(f->value, "a1  ");
}

TEST_F(FieldTest, DefaultFillFollowsTheType) {
    // Created directly, since make() would set an explicit fill and hide the defaults under test.
    // It is added to the list so that TearDown frees it.
    Field* f = FldCreate("", "___");
    fields.push_back(f);
    EXPECT_STREQ(f->value, "   ");
    FldSetType(f, FLD_DIGITS | FLD_POINT);
    EXPECT_STREQ(f->value, "000");
    FldSetType(f, FLD_LETTERS);
    EXPECT_STREQ(f->value, "AAA");
    FldSetType(f, FLD_SIGNS);
    EXPECT_STREQ(f->value, "   ");
    // From here the fill is explicit and survives a change of type; setting it to 0 goes back to
    // the type's own default, which for digits is '0'.
    FldSetFill(f, '*');
    FldSetType(f, FLD_DIGITS);
    EXPECT_STREQ(f->value, "***") << "an explicit fill wins";
    FldSetFill(f, 0);
    EXPECT_STREQ(f->value, "000") << "fill 0 stands for the default, never a zero byte";
}

// The length counts underscores, so the two literal blanks are left out. Reading the text back
// drops the trailing fill, giving 2 for "12", and setting a longer text returns the 3 characters
// that fitted.
TEST_F(FieldTest, TextAndNumbersReadBack) {
    Field* f = make(" ___ ", "12");
    EXPECT_EQ(FldGetLength(f), 3);
    char buf[8];
    EXPECT_EQ(FldGetText(f, buf), 2);
    EXPECT_STREQ(buf, "12");
    EXPECT_EQ(FldGetInt(f), 12);
    EXPECT_EQ(FldSetText(f, "98765"), 3);
    EXPECT_STREQ(f->value, "987");

    Field* n = make("______");
    // The integer reader stops at the first character that does not belong, while the number
    // reader skips letters: "+7x9" is 7 to one and 79 to the other. A second point ends the
    // number, so "3.1.4" is 3.1. The integer is 16 bits wide and wraps: 70000 - 65536 = 4464.
    struct {
        const char* text;
        int16_t asInt;
        long double asNumber;
    } cases[] = {
        {"  -42", -42, -42.0L}, {"70000", 4464, 70000.0L}, {"+7x9", 7, 79.0L}, {"1a.5", 1, 1.5L},
        {"abc", 0, 0.0L},       {"-.25", 0, -0.25L},       {"--1", 0, 0.0L},   {"3.1.4", 3, 3.1L},
    };
    for (const auto& c : cases) {
        FldSetText(n, c.text);
        EXPECT_EQ(FldGetInt(n), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(static_cast<double>(FldGetNumber(n)), static_cast<double>(c.asNumber))
            << c.text;
    }
}

// The six characters spread over the underscores as "  12.50", and the literal point counts as the
// decimal point. The stored value alone, without it, would read as 1250.
TEST_F(FieldTest, NumberReadsTheDisplayedTextWithItsLiterals) {
    Field* f = make("____.__");
    FldSetText(f, "  1250");
    EXPECT_DOUBLE_EQ(static_cast<double>(FldGetNumber(f)), 12.5);
}

// A field's type therefore has to be set before its text, or the text is lost.
TEST_F(FieldTest, SetTypeClearsTheText) {
    Field* f = make("____", "ab");
    FldSetType(f, FLD_PRINTABLE);
    EXPECT_STREQ(f->value, "    ");
}

TEST_F(FieldTest, Errors) {
    EXPECT_EQ(FldCreate("x", "no underscores"), nullptr);
    // Reset so that an error left by the refused FldCreate cannot satisfy the checks that follow.
    lastError = 0;
    Field* f = make("_____", "", "Label");
    // The field would need 51 + 5 + 5 = 61 columns where the window has 60.
    EXPECT_EQ(FldEdit(w, 51, 0, f), -1) << "label and template end past column 60";
    EXPECT_EQ(lastError, ERR_FIELD_NO_ROOM);
    EXPECT_EQ(errorOp, OP_FLD_EDIT);
    // Rows count from 0, so 19 is the last of the 20 and row 20 lies just outside.
    EXPECT_EQ(FldEdit(w, 0, 20, f), -1);
    EXPECT_EQ(lastError, ERR_FIELD_NO_ROOM);
    Window* gone = openWindow(70, 2, 5, 3);
    WinDestroy(gone);
    EXPECT_EQ(FldEdit(gone, 0, 0, f), -1);
    EXPECT_EQ(lastError, ERR_BAD_WINDOW);
    // A Field that FldCreate did not make must be refused by editing, measuring and freeing alike;
    // here it lives on the stack, so FldFree must not release it.
    Field fake;
    EXPECT_EQ(FldEdit(w, 0, 0, &fake), -1);
    EXPECT_EQ(lastError, ERR_BAD_FIELD);
    EXPECT_EQ(FldGetLength(&fake), -1);
    EXPECT_EQ(FldFree(&fake), -1);
    EXPECT_EQ(errorOp, OP_FLD_FREE);
    // The zero byte cuts the value to two characters while the template still has five
    // underscores.
    f->value[2] = 0; // the value no longer matches the template
    EXPECT_EQ(FldEdit(w, 0, 0, f), -1);
    EXPECT_EQ(lastError, ERR_FIELD_BROKEN);
    EXPECT_EQ(FldGetInt(f), -1);
    EXPECT_EQ(errorOp, OP_FLD_GET_INT);
    // Puts back five characters so that the field matches its template again when TearDown frees
    // it.
    std::memset(f->value, ' ', 5);
}

// ----- The mouse while a field is edited ----------------------------------------------------

class FieldMouseTest : public FieldTest {
  protected:
    void SetUp() override {
        FieldTest::SetUp();
        startMouse(0, 0);
        hookDispatch = NoOpHook; // as the options screen has it during an edit
    }
};

// Column 11 is template cell 4, which is position 4 because cell 0 is a literal, so X replaces the
// d and gives "abcXe". The press on the label then lets Y replace the a. The press on column 13
// leaves the cursor on position 5.
TEST_F(FieldMouseTest, PressOnTheFieldMovesTheCursor) {
    Field* f = make(" _____ ", "abcde", "Nm: ");
    // The field starts at screen column 3 on row 4: label 3..6, template 7..13.
    vp.pushPress(1, 11, 4);
    vp.pushRelease(1, 11, 4);
    vp.pushKey('X');
    vp.pushPress(1, 4, 4); // on the label: position 1
    vp.pushRelease(1, 4, 4);
    vp.pushKey('Y');
    vp.pushPress(1, 13, 4); // on the trailing literal: the last position
    vp.pushKey(KEY_ENTER);
    EXPECT_EQ(edit(f), KEY_ENTER);
    EXPECT_STREQ(f->value, "YbcXe");
    EXPECT_EQ(cursorPosition(f), 5);
}

// The edit returns the code of the press without taking it from the queue, so the caller can still
// fetch the event and act on it. Screen cell (23, 11) arrives as content cell (22, 10), since the
// interior starts at (1, 1).
TEST_F(FieldMouseTest, PressElsewhereEndsTheEditAndStaysQueued) {
    Field* f = make(T10);
    ASSERT_NE(BtnCreate(w, "   OK   ", 20, 10, 0xDFFF, 0), nullptr);
    vp.pushText("ab");
    vp.pushPress(1, 23, 11); // on the button
    EXPECT_EQ(edit(f), EV_LEFT_DOWN);
    EXPECT_STREQ(f->value, "ab        ");
    Event ev;
    ASSERT_EQ(EventTake(&ev), EV_LEFT_DOWN);
    EXPECT_EQ(ev.window, w);
    EXPECT_EQ(ev.col, 22);
    EXPECT_EQ(ev.row, 10);
}

TEST_F(FieldMouseTest, PressElsewhereIsOfferedToTheWindowAfterTheEdit) {
    Field* f = make(T10);
    ASSERT_NE(BtnCreate(w, "   OK   ", 20, 10, 0xDFFF, 0), nullptr);
    // Replaces the hook that SetUp installed, under which the press would simply stay in the
    // queue.
    hookDispatch = HotDispatch;
    vp.pushClick(1, 23, 11);
    EXPECT_EQ(edit(f), EV_LEFT_DOWN);
    // The button's region took the press (the click came between two polls, so it posts
    // nothing); only the release is left in the queue.
    Event ev;
    EXPECT_EQ(EventTake(&ev), EV_LEFT_UP);
    EXPECT_EQ(EventTake(&ev), 0);
}

TEST_F(FieldMouseTest, OtherButtonsReleasesAndOtherWindowsDrags) {
    Field* f = make(T10);
    Window* other = openWindow(65, 2, 10, 3);
    ASSERT_NE(other, nullptr);
    vp.pushPress(2, 30, 10); // right button: ignored
    vp.pushRelease(2, 30, 10);
    vp.pushKey('a');
    vp.pushPress(1, 66, 3); // press in another window ends the edit
    EXPECT_EQ(edit(f), EV_LEFT_DOWN);
    Event ev;
    // The press has to be taken here, or the second edit would find it still waiting. No release
    // is scripted after it, so the left button stays down and the move that follows counts as a
    // drag.
    ASSERT_EQ(EventTake(&ev), EV_LEFT_DOWN);
    EXPECT_EQ(ev.window, other);
    EXPECT_STREQ(f->value, "a         ");
    // A drag that wanders into another window is ignored.
    vp.pushMove(67, 3);
    vp.pushKey(KEY_ENTER);
    EXPECT_EQ(edit(f), KEY_ENTER);
}

} // namespace
