/*
 * Checks how single command-line words change a PrintOptions record and what they report when
 * refused. The word tests hand tables of cases to checkTokens, which applies each word to a fresh
 * record through an OptionTable bound to it. It then compares the whole record, as text from
 * describe, and the captured message with what the case expects. The last two tests look at the
 * table itself: its order and layout with and without the tray options, and how a choice made in
 * the dialog reaches the record.
 */
#include "options/build_options.h"
#include "options/command_line.h"
#include "testsupport/message_capture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Every field of the record as text, so a comparison shows which field differs.
std::string describe(const PrintOptions& o) {
    // snprintf cuts a longer text to 511 characters, and the tail with encoding and code page
    // would go first. The longest font name used here, 127 bytes, still leaves room for the rest.
    char buf[512];
    // Nine significant digits tell any two different float values apart, so a margin that is off
    // by the smallest step still shows as a difference. The arguments below must keep the order of
    // the format.
    std::snprintf(buf, sizeof buf,
                  "flags h%d n%d b%d r%d 2:%d ?%d W%d | F=%s s=%d H=%.9g | L=%.9g R=%.9g "
                  "T=%.9g B=%.9g | t=%d o=%s a=%d z=%d | p=%c i=%c P=%c G=%d | q%d help%d "
                  "encoding=%s code-page=%d",
                  o.headers, o.lineNumbers, o.headersAndNumbers, o.landscape, o.twoUp, o.showHelp,
                  o.wordWrap, o.fontName.c_str(), o.fontSize, double(o.lineHeight),
                  double(o.leftMargin), double(o.rightMargin), double(o.topMargin),
                  double(o.bottomMargin), o.tabSize, o.outputName.c_str(), o.firstPage, o.lastPage,
                  o.paperSize, o.paperTray, o.pageBreaks, o.grayBarLines, o.quiet, o.showLongHelp,
                  o.encoding.c_str(), o.codePage);
    return buf;
}

// One word and its expected outcome. The token is a borrowed pointer, so a string built in a test
// must outlive its checkTokens call.
struct TokenCase {
    const char* token;
    const char* error; // exact standard-error text; empty when the word is accepted
    // Makes the expected record out of a default one. A std::function takes plain functions as
    // well as lambdas that capture values.
    std::function<void(PrintOptions&)> effect;
};

// For words that must leave the record equal to the defaults: the refused ones, and an accepted
// one such as "-H0".
void none(PrintOptions&) {}

// Applies each word alone to the defaults and compares the whole record and the message.
void checkTokens(bool withTrayOptions, const std::vector<TokenCase>& cases) {
    for (const TokenCase& c : cases) {
        // Both records start from the defaults, so a word that also touches a field its case does
        // not name makes the two texts differ.
        PrintOptions actual, expected;
        c.effect(expected);
        // The table works on the actual record, so applying a word through its set changes that
        // record and not the expected one.
        OptionTable table(actual, withTrayOptions);
        // Must exist before applyOption runs to catch its message. A new capture for each case
        // keeps one message out of the next comparison.
        testsupport::MessageCapture capture;
        const bool ok = applyOption(table.set, c.token);
        EXPECT_EQ(capture.text(), c.error) << c.token;
        // The result must agree with the message: true exactly when the case expects no text.
        EXPECT_EQ(ok, *c.error == '\0') << c.token;
        EXPECT_EQ(describe(actual), describe(expected)) << c.token;
    }
}

// Covers the one-letter forms with the tray options present. A switch without a value ignores what
// follows its letter, so "-hxyz" acts as "-h", while a value that cannot be read leaves the record
// unchanged.
TEST(Options, EachWordSetsItsFieldOrReportsItsExactError) {
    // Numbers are read as far as they make sense and the rest is dropped: "12pt" gives 12, "3e"
    // gives 3 and "0x10" gives 0. Values too large stop at the limit, 32767 for the font size and
    // FLT_MAX for a margin. A minus sign, a decimal comma, "inf" and "nan" are refused. A choice
    // looks at the first letter alone, so "-plegal" stores 'l', the same as "-pl", and not the 'g'
    // of legal paper.
    checkTokens(true, {
                          {"-h", "", [](PrintOptions& o) { o.headers = 1; }},
                          {"-hxyz", "", [](PrintOptions& o) { o.headers = 1; }},
                          {"-n", "", [](PrintOptions& o) { o.lineNumbers = 1; }},
                          {"-b", "", [](PrintOptions& o) { o.headersAndNumbers = 1; }},
                          {"-r", "", [](PrintOptions& o) { o.landscape = 1; }},
                          {"-2", "", [](PrintOptions& o) { o.twoUp = 1; }},
                          {"-W", "", [](PrintOptions& o) { o.wordWrap = 1; }},
                          {"-?", "", [](PrintOptions& o) { o.showHelp = 1; }},
                          {"-FCourier", "", [](PrintOptions& o) { o.fontName.assign("Courier"); }},
                          {"-F", "Option -F must be followed by a string\n", none},
                          {"-o-", "", [](PrintOptions& o) { o.outputName.assign("-"); }},
                          {"-s12pt", "", [](PrintOptions& o) { o.fontSize = 12; }},
                          {"-s99999999999", "", [](PrintOptions& o) { o.fontSize = 32767; }},
                          {"-s-5", "Option -s must be followed by an integer\n", none},
                          {"-sx", "Option -s must be followed by an integer\n", none},
                          {"-t0", "", [](PrintOptions& o) { o.tabSize = 0; }},
                          {"-G3", "", [](PrintOptions& o) { o.grayBarLines = 3; }},
                          {"-a2", "", [](PrintOptions& o) { o.firstPage = 2; }},
                          {"-z5", "", [](PrintOptions& o) { o.lastPage = 5; }},
                          {"-L.5", "", [](PrintOptions& o) { o.leftMargin = 0.5f; }},
                          {"-L,5", "Option -L must be followed by a number\n", none},
                          {"-L.", "", [](PrintOptions& o) { o.leftMargin = 0.0f; }},
                          {"-R1.25in", "", [](PrintOptions& o) { o.rightMargin = 1.25f; }},
                          {"-T2e-1", "", [](PrintOptions& o) { o.topMargin = 0.2f; }},
                          {"-T3e", "", [](PrintOptions& o) { o.topMargin = 3.0f; }},
                          {"-B1", "", [](PrintOptions& o) { o.bottomMargin = 1.0f; }},
                          {"-B1e99", "", [](PrintOptions& o) { o.bottomMargin = FLT_MAX; }},
                          {"-L0x10", "", [](PrintOptions& o) { o.leftMargin = 0.0f; }},
                          {"-Linf", "Option -L must be followed by a number\n", none},
                          {"-Hnan", "Option -H must be followed by a number\n", none},
                          {"-H0", "", none},
                          {"-plegal", "", [](PrintOptions& o) { o.paperSize = 'l'; }},
                          {"-pa", "", [](PrintOptions& o) { o.paperSize = 'a'; }},
                          {"-px", "Option -p must be followed by one of: l, g, a\n", none},
                          {"-i2", "", [](PrintOptions& o) { o.paperTray = '2'; }},
                          {"-i", "Option -i must be followed by one of: a, 1, 2\n", none},
                          {"-Pf", "", [](PrintOptions& o) { o.pageBreaks = 'f'; }},
                          {"-PTON", "Option -P must be followed by one of: n, i, f\n", none},
                          {"-x",
                           "Error: Invalid option -x\n"
                           "Type quillet --help for the list of options\n",
                           none},
                          {"-",
                           "Error: Invalid option -\n"
                           "Type quillet --help for the list of options\n",
                           none},
                      });
}

// The limit is tested from both sides: 127 bytes pass and 128 are refused. A percent sign starts a
// comment in PostScript and a line break could begin a new line of the document, so names holding
// either must not get through.
TEST(Options, FontNameMustStandAsAPostScriptName) {
    // The two bytes of "-F" come on top of the 127, which is why the expected name below starts at
    // c_str() + 2.
    const std::string longest = "-F" + std::string(127, 'N');
    const std::string tooLong = longest + "N";
    const char* refused = "Option -F must be followed by a font name of at most 127 bytes "
                          "without % or control characters\n";
    // Parentheses, a backslash and bytes above 127 are accepted and stored unchanged. A tab, a
    // newline and DEL (127) count as control characters.
    checkTokens(
        true,
        {
            {longest.c_str(), "", [&](PrintOptions& o) { o.fontName.assign(longest.c_str() + 2); }},
            {"-FTimes (Bold) Roman\\", "",
             [](PrintOptions& o) { o.fontName.assign("Times (Bold) Roman\\"); }},
            {"-F\xE9t\xE9", "", [](PrintOptions& o) { o.fontName.assign("\xE9t\xE9"); }},
            {tooLong.c_str(), refused, none},
            {"-Fx\n%%EOF\n(y", refused, none},
            {"-F%x", refused, none},
            {"-FTimes\tRoman", refused, none},
            {"-FDel\x7F", refused, none},
        });
}

// The long forms set the fields of their letters; their messages name them as spelled.
TEST(Options, LongSwitchesSetTheFieldsOfTheirLetters) {
    // Returns an effect that holds its own copies of the four numbers, as it runs after this call
    // has ended. The order is left, right, top, bottom, the same as in the switch: "1,.5,.25,2"
    // means right 0.5 and top 0.25.
    const auto margins = [](float l, float r, float t, float b) {
        return [=](PrintOptions& o) {
            o.leftMargin = l, o.rightMargin = r, o.topMargin = t, o.bottomMargin = b;
        };
    };
    // A page range may leave out either end: "7-" sets the first page alone, "-7" the last alone,
    // and "7" sets both to 7. Word values ignore case, so "Legal" stores 'g', but switch names do
    // not, so "--Header" is refused.
    checkTokens(
        true,
        {
            {"--header", "", [](PrintOptions& o) { o.headers = 1; }},
            {"--header-and-numbers", "", [](PrintOptions& o) { o.headersAndNumbers = 1; }},
            {"--quiet", "", [](PrintOptions& o) { o.quiet = 1; }},
            {"-q", "", [](PrintOptions& o) { o.quiet = 1; }},
            {"--help", "", [](PrintOptions& o) { o.showLongHelp = 1; }},
            {"--font=Courier", "", [](PrintOptions& o) { o.fontName.assign("Courier"); }},
            {"--font-size=12pt", "", [](PrintOptions& o) { o.fontSize = 12; }},
            {"--line-height=12.5", "", [](PrintOptions& o) { o.lineHeight = 12.5f; }},
            {"--output=-", "", [](PrintOptions& o) { o.outputName.assign("-"); }},
            {"--margins=1", "", margins(1, 1, 1, 1)},
            {"--margins=1,.5,.25,2", "", margins(1, .5f, .25f, 2)},
            {"--pages=2-5", "", [](PrintOptions& o) { o.firstPage = 2, o.lastPage = 5; }},
            {"--pages=7", "", [](PrintOptions& o) { o.firstPage = 7, o.lastPage = 7; }},
            {"--pages=7-", "", [](PrintOptions& o) { o.firstPage = 7; }},
            {"--pages=-7", "", [](PrintOptions& o) { o.lastPage = 7; }},
            {"--paper=Legal", "", [](PrintOptions& o) { o.paperSize = 'g'; }},
            {"--tray=2", "", [](PrintOptions& o) { o.paperTray = '2'; }},
            {"--page-breaks=form-feeds", "", [](PrintOptions& o) { o.pageBreaks = 'f'; }},
            {"--gray-bars=3", "", [](PrintOptions& o) { o.grayBarLines = 3; }},
            {"--encoding=utf-8", "", [](PrintOptions& o) { o.encoding.assign("utf-8"); }},
            {"--code-page=850", "", [](PrintOptions& o) { o.codePage = 850; }},
            // A long switch's value spelled as a letter is not one of its words.
            {"--paper=l", "Option --paper must be followed by one of: letter, legal, a4\n", none},
            {"--tab-size=x", "Option --tab-size must be followed by an integer\n", none},
            {"--font", "Option --font must be followed by a string\n", none},
            {"--margins=1,2,3",
             "Option --margins must be followed by one number or four "
             "separated by commas\n",
             none},
            {"--pages=-", "Option --pages must be followed by a page range (A-Z, A-, -Z or N)\n",
             none},
            {"--quiet=yes", "Option --quiet takes no value\n", none},
            {"--Header",
             "Error: Invalid option --Header\nType quillet --help for the list of options\n", none},
        });
}

// With the tray options left out, their letters and long names get the same message as an unknown
// option, not the one for a bad value.
TEST(Options, HiddenTrayOptionsAreInvalidLetters) {
    // "-Pi" still works, which shows that page breaks do not belong to the hidden group and that
    // 'P' is kept apart from 'p'.
    checkTokens(false, {
                           {"-pa",
                            "Error: Invalid option -pa\n"
                            "Type quillet --help for the list of options\n",
                            none},
                           {"-i1",
                            "Error: Invalid option -i1\n"
                            "Type quillet --help for the list of options\n",
                            none},
                           {"-Pi", "", [](PrintOptions& o) { o.pageBreaks = 'i'; }},
                           {"--paper=a4",
                            "Error: Invalid option --paper=a4\n"
                            "Type quillet --help for the list of options\n",
                            none},
                       });
}

TEST(Options, TableOrderAndScreenLayout) {
    // One record can serve both tables because the loop only reads them and stores nothing.
    PrintOptions o;
    for (bool tray : {true, false}) {
        OptionTable table(o, tray);
        std::string letters;
        std::string longNames;
        for (const Option* option : table.set) {
            // A dot stands for an option without a letter, so it keeps its place in the compared
            // text.
            letters += option->letter != '\0' ? option->letter : '.';
            // An option without a long name adds just the space. That is why the expected text has
            // two spaces after "wrap", for '?', and three after "output", for 'a' and 'z'.
            longNames += option->longName != nullptr ? option->longName : "";
            longNames += ' ';
        }
        // The options set only by words come last, after those the screen shows.
        EXPECT_EQ(letters, tray ? "FsHhnbr2W?LRTBtGoazpiPq...." : "FsHhnbr2W?LRTBtGoazPq....");
        EXPECT_EQ(longNames,
                  std::string("font font-size line-height header line-numbers header-and-numbers "
                              "landscape two-up wrap  left-margin right-margin top-margin "
                              "bottom-margin tab-size gray-bars output   ") +
                      (tray ? "paper tray " : "") +
                      "page-breaks quiet help pdf encoding code-page ");
        // The result of find is used unchecked, so 'P' has to be present in both tables.
        EXPECT_EQ(table.set.find('P')->x, tray ? 40 : 2);
        // Compares addresses, not values: the flag must be the one inside the caller's record.
        EXPECT_EQ(table.set.helpFlag, &o.showHelp);
        EXPECT_EQ(table.set.labels->count(), 4);
        EXPECT_STREQ(table.set.title, " Quillet v2.21 ");
        // static_cast makes no check at run time, so 'o' and 's' must remain ValueOption objects
        // for these two lines to be valid.
        EXPECT_EQ(static_cast<ValueOption*>(table.set.find('o'))->picture.length(), 30u);
        EXPECT_STREQ(static_cast<ValueOption*>(table.set.find('s'))->picture.c_str(), " __ ");
    }
}

// Sets the selected marks by hand, in place of the dialog, and lets the option store the result.
TEST(Options, ChoiceStoresTheFirstSelectedLetter) {
    PrintOptions o;
    OptionTable table(o, true);
    Option* pageBreaks = table.set.find('P');
    pageBreaks->storeFromDialog(); // nothing selected: unchanged
    EXPECT_EQ(o.pageBreaks, 'n');
    // The later choice is marked first on purpose. The result 'i' comes from index 1, so the place
    // in the list decides, not the order of marking.
    table.pageBreakChoices[2]->selected = 1;
    table.pageBreakChoices[1]->selected = 1;
    pageBreaks->storeFromDialog();
    EXPECT_EQ(o.pageBreaks, 'i');
}

} // namespace
