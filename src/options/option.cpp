/*
 * Turns the text value of a switch into a typed setting and writes it through the pointer each
 * option holds. A word enters through parseValue, which remembers how the switch was spelled and
 * hands the value to the subclass's take; take either stores the result or reports the kind of
 * value expected and leaves the setting alone. For the options screen, addToDialog creates a
 * control from the same setting, and storeFromDialog and checkFromDialog run after OK. The sets at
 * the end own the options, choices and labels, and find an option by letter or long name.
 */
#include "options/option.h"

#include "support/messages.h"

#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <strings.h>

namespace {

// A plain range test does not depend on the locale and accepts negative char values, which
// std::isdigit does not.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest leading decimal number text: digits, an optional point with
// digits, and an exponent only when digits follow its letter (and optional sign).
size_t decimalLength(const char* s) {
    size_t n = 0;
    while (isDigit(s[n])) {
        ++n;
    }
    if (s[n] == '.') {
        ++n;
        while (isDigit(s[n])) {
            ++n;
        }
    }
    // The end moves past the letter only once a digit is found: "1.5e3x" gives 5, while "12e" and
    // "12e+" both give 2.
    if (s[n] == 'e' || s[n] == 'E') {
        size_t e = n + 1;
        if (s[e] == '+' || s[e] == '-') {
            ++e;
        }
        if (isDigit(s[e])) {
            while (isDigit(s[e])) {
                ++e;
            }
            n = e;
        }
    }
    return n;
}

// Converts decimal text in the C locale, whatever locale the terminal code has set.
double convertDecimal(const std::string& text) {
    // Created on the first call and kept for all later ones.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

} // namespace

OptionControls::~OptionControls() = default;

Option::Option(char letter_, const char* label_, int16_t x_, int16_t y_)
    : letter(letter_), label(label_), x(x_), y(y_) {}

Option::~Option() = default;

void Option::storeFromDialog() {}

// spelled_ is set only while take runs, because take reads it through reportWrongValue and
// ChoiceOption's spelledLong. Clearing it afterwards keeps no pointer to the caller's text and
// makes a later checkFromDialog message name the option by its letter.
bool Option::parseValue(const char* value, const char* spelled) {
    spelled_ = spelled;
    const bool ok = take(value);
    spelled_ = nullptr;
    return ok;
}

bool Option::reportWrongValue(const char* kind) const {
    if (spelled_ != nullptr) {
        reportError("Option %s must be followed by %s\n", spelled_, kind);
    } else {
        reportError("Option -%c must be followed by %s\n", letter, kind);
    }
    return false;
}

// The result points into token, nothing is copied: "-s12" gives "12", and "-s" gives the empty
// string at its terminator.
const char* Option::valueOf(const char* token) {
    // The switch character and the letter; a word as short as "-" has no letter.
    return token[0] == '\0' || token[1] == '\0' ? token + std::strlen(token) : token + 2;
}

FlagOption::FlagOption(char letter_, const char* label_, uint8_t* target_)
    : Option(letter_, label_, 0, 0), target(target_) {}

void FlagOption::addToDialog(OptionControls& controls) {
    controls.addFlag(label, target);
}

// Repeating the switch changes nothing, and no word can set the flag back to 0.
bool FlagOption::take(const char*) {
    *target = 1;
    return true;
}

ValueOption::ValueOption(char letter_, const char* label_, int16_t x_, int16_t y_, int width)
    : Option(letter_, label_, x_, y_), picture(static_cast<uint32_t>(width + 3)) {
    // A width of 3 gives " ___ ", five characters; the options without a field pass 0 and get just
    // the two blanks.
    picture.append(' ');
    for (int i = 0; i < width; ++i) {
        picture.append('_');
    }
    picture.append(' ');
}

StringOption::StringOption(char letter_, const char* label_, int16_t x_, int16_t y_, int width,
                           DynString* target_)
    : ValueOption(letter_, label_, x_, y_, width), target(target_) {}

void StringOption::addToDialog(OptionControls& controls) {
    controls.addTextField(x, y, label, picture.c_str(), target);
}

bool StringOption::take(const char* value) {
    if (*value == '\0') {
        return reportWrongValue("a string");
    }
    target->assign(value);
    return true;
}

bool isPostScriptFontName(const char* name) {
    // 127 bytes is the longest name a PostScript interpreter must accept; a control
    // character or '%' would end or comment out the document line that names the font.
    size_t n = 0;
    for (; name[n] != '\0'; ++n) {
        // Without the unsigned cast, bytes from 128 up would be negative where char is signed and
        // be refused as below 32.
        const auto c = static_cast<unsigned char>(name[n]);
        // n == 127 is reached only when a 128th byte exists, so a name of exactly 127 bytes
        // passes.
        if (c < 32 || c == 127 || c == '%' || n == 127) {
            return false;
        }
    }
    return n != 0;
}

namespace {
const char kFontNameKind[] = "a font name of at most 127 bytes without % or control characters";
} // namespace

bool FontNameOption::take(const char* value) {
    // An empty value skips this test so that StringOption::take refuses it with its own "a string"
    // message.
    if (*value != '\0' && !isPostScriptFontName(value)) {
        return reportWrongValue(kFontNameKind);
    }
    return StringOption::take(value);
}

bool FontNameOption::checkFromDialog() const {
    // The setting already holds the typed text here, so a failure reports it but does not restore
    // the earlier name.
    return isPostScriptFontName(target->c_str()) || reportWrongValue(kFontNameKind);
}

NamedValueOption::NamedValueOption(const char* longName_, DynString* target_,
                                   bool (*accept)(const char*), const char* kind)
    : StringOption(0, longName_, 0, 0, 0, target_), accept_(accept), kind_(kind) {
    longName = longName_;
}

bool NamedValueOption::take(const char* value) {
    // The list is checked before anything is stored, so a refused name leaves the target as it
    // was.
    if (!accept_(value)) {
        return reportWrongValue(kind_);
    }
    return StringOption::take(value);
}

IntOption::IntOption(char letter_, const char* label_, int16_t x_, int16_t y_, int width,
                     int16_t* target_)
    : ValueOption(letter_, label_, x_, y_, width), target(target_) {}

void IntOption::addToDialog(OptionControls& controls) {
    controls.addIntField(x, y, label, picture.c_str(), target);
}

bool IntOption::take(const char* value) {
    if (!isDigit(*value)) {
        return reportWrongValue("an integer");
    }
    int32_t n = 0;
    for (; isDigit(*value); ++value) {
        // n is at most 32767 before each step, so the product plus a digit stays below 327680 and
        // cannot overflow 32 bits. "40000" reaches 4000, then 40000, and is cut to 32767.
        n = n * 10 + (*value - '0');
        if (n > INT16_MAX) {
            n = INT16_MAX; // clamped; further digits keep it there
        }
    }
    *target = static_cast<int16_t>(n);
    return true;
}

WordOnlyIntOption::WordOnlyIntOption(const char* longName_, int16_t* target_)
    : IntOption(0, longName_, 0, 0, 0, target_) {
    longName = longName_;
}

NumberOption::NumberOption(char letter_, const char* label_, int16_t x_, int16_t y_, int width,
                           float* target_)
    : ValueOption(letter_, label_, x_, y_, width), target(target_) {}

void NumberOption::addToDialog(OptionControls& controls) {
    controls.addNumberField(x, y, label, picture.c_str(), target);
}

bool NumberOption::take(const char* value) {
    if (!isDigit(*value) && *value != '.') {
        return reportWrongValue("a number");
    }
    // Cutting the text first keeps strtod_l from reading forms it would otherwise accept: "0x10"
    // is cut to "0" and gives 0, and "12pt" gives 12.
    const std::string text(value, decimalLength(value));
    // A huge exponent such as "1e999" converts to infinity, which the comparison with FLT_MAX also
    // catches. No lower limit is needed, since a value starting with a minus sign was refused
    // above.
    const double d = text == "." ? 0.0 : convertDecimal(text);
    *target = d > FLT_MAX ? FLT_MAX : static_cast<float>(d);
    return true;
}

ChoiceList::ChoiceList(char* target_) : OwningPtrArray<Choice>(4, 8), target(target_) {}

void ChoiceList::add(char letter, const char* label, const char* word) {
    append(new Choice{letter, label, word, 0});
}

ChoiceOption::ChoiceOption(char letter_, const char* label_, int16_t x_, int16_t y_,
                           ChoiceList* choices_)
    : Option(letter_, label_, x_, y_), choices(choices_) {}

void ChoiceOption::addToDialog(OptionControls& controls) {
    for (Choice* choice : *choices) {
        // The bytes are set from the current letter before the buttons are bound to them. A letter
        // that is not in the list leaves every button off.
        choice->selected = choice->letter == *choices->target ? 1 : 0;
    }
    controls.addChoiceGroup(x, y, label, *choices);
}

void ChoiceOption::storeFromDialog() {
    for (const Choice* choice : *choices) {
        if (choice->selected != 0) {
            *choices->target = choice->letter;
            return;
        }
    }
}

bool ChoiceOption::take(const char* value) {
    const bool byWord = spelledLong();
    for (const Choice* choice : *choices) {
        // A short switch compares one letter and ignores the rest, a long one compares the whole
        // word, so "-plegal" selects l but "--paper=l" fails unless some choice has the word "l".
        if (byWord ? strcasecmp(value, choice->word) == 0
                   : *value != '\0' && choice->letter == *value) {
            *choices->target = choice->letter;
            return true;
        }
    }
    // The message lists the choices in the form the user typed, words for a long switch and
    // letters for a short one.
    DynString kind("one of: ");
    const char* separator = "";
    for (const Choice* choice : *choices) {
        kind.append(separator);
        if (byWord) {
            kind.append(choice->word);
        } else {
            kind.append(choice->letter);
        }
        separator = ", ";
    }
    return reportWrongValue(kind.c_str());
}

LabelList::LabelList() : OwningPtrArray<ScreenLabel>(4, 8) {}

void LabelList::add(const char* text, int16_t x_, int16_t y_) {
    append(new ScreenLabel{text, x_, y_});
}

OptionSet::OptionSet() : OwningPtrArray<Option>(8, 8) {}

Option* OptionSet::find(char wanted) const {
    for (Option* option : *this) {
        // Options with only a long name have letter 0, so without the first test a search for 0
        // would return one of them.
        if (wanted != '\0' && option->letter == wanted) {
            return option;
        }
    }
    return nullptr;
}

Option* OptionSet::findLong(std::string_view name) const {
    for (Option* option : *this) {
        // The null test must come first, as comparing a string_view with a null pointer is
        // undefined. The match is exact: case counts and abbreviations are not found.
        if (option->longName != nullptr && name == option->longName) {
            return option;
        }
    }
    return nullptr;
}
