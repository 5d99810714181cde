#pragma once
// The typed option objects: one object per option letter parses that letter's word from the
// command line, the configuration file or a response file, builds the letter's control on
// the options screen (through OptionControls, which the dialog layer implements) and takes
// its value back from there. Each object writes straight into its field of PrintOptions
// through the pointer it holds, so the record must outlive it.
//
// Also the set that holds every option of one run together with the layout values and the
// static texts of the options screen.

#include "support/dyn_string.h"
#include "support/ptr_array.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ChoiceList;

// Where the options put their controls: the options screen, built by the dialog layer. Each
// call adds one control, bound to the setting it is given, which it changes only on OK.
class OptionControls {
  public:
    virtual ~OptionControls();
    // A check box in the flags group for the flag byte target.
    virtual void addFlag(const char* label, uint8_t* target) = 0;
    // A labelled input field at column x, row y (-1 in either: below the previous field); picture
    // is its template, one underscore per character. One kind per setting type.
    virtual void addTextField(int16_t x, int16_t y, const char* label, const char* picture,
                              DynString* target) = 0;
    virtual void addIntField(int16_t x, int16_t y, const char* label, const char* picture,
                             int16_t* target) = 0;
    virtual void addNumberField(int16_t x, int16_t y, const char* label, const char* picture,
                                float* target) = 0;
    // A titled group of radio buttons at column x, row y, one per choice in order, each bound
    // to its choice's selected byte.
    virtual void addChoiceGroup(int16_t x, int16_t y, const char* label, ChoiceList& choices) = 0;
};

// One option: a letter, a long name or both. Letters compare case-sensitively.
class Option {
  public:
    // label is constant text that outlives the option; x, y place its control on the screen.
    // letter 0: no short switch.
    Option(char letter, const char* label, int16_t x, int16_t y);
    virtual ~Option();
    Option(const Option&) = delete;
    Option& operator=(const Option&) = delete;

    // Adds this option's control to the options screen (nothing when it is not shown there).
    virtual void addToDialog(OptionControls& controls) = 0;
    // Copies the screen's value back after OK where the control does not store it itself.
    virtual void storeFromDialog();
    // Once the screen has closed with OK: true when the value set there fits the option as
    // a word would have to; false after the "must be followed by" line.
    virtual bool checkFromDialog() const { return true; }
    // Whether the switch needs a value (a word with none takes the next word as its value).
    virtual bool takesValue() const { return true; }
    // Applies one word (switch character, letter, value); false after writing
    // "Option -X must be followed by KIND" to standard error when the value does not fit.
    bool parseArg(const char* token) { return parseValue(valueOf(token), nullptr); }
    // Applies a value given apart from the letter; messages name the switch as spelled
    // ("--font-size"), or by its letter when spelled is null. Fails as parseArg does.
    bool parseValue(const char* value, const char* spelled);

    char letter;
    const char* label;
    int16_t x, y; // column and row in the options window (0, 0 for flags: the group places them)
    // The long switch without its "--" ("font-size"), or null; constant text.
    const char* longName = nullptr;

  protected:
    // Takes the value; false after reportWrongValue when it does not fit.
    virtual bool take(const char* value) = 0;
    // Writes the "must be followed by" line for this switch as spelled; returns false.
    bool reportWrongValue(const char* kind) const;
    // True while a value is applied through a long switch.
    bool spelledLong() const { return spelled_ != nullptr; }
    // The value part of a word: the text after the switch character and the letter.
    static const char* valueOf(const char* token);

  private:
    const char* spelled_ = nullptr; // the switch as spelled while parseValue runs
};

// A flag: any word with its letter switches it on (characters after the letter are ignored).
class FlagOption : public Option {
  public:
    FlagOption(char letter, const char* label, uint8_t* target);
    void addToDialog(OptionControls& controls) override;
    bool takesValue() const override { return false; }

    uint8_t* target;

  protected:
    // Sets the flag to 1; never fails.
    bool take(const char* value) override;
};

// A flag that only words set: it has no check box on the options screen.
class WordOnlyFlagOption : public FlagOption {
  public:
    using FlagOption::FlagOption;
    void addToDialog(OptionControls&) override {}
};

// An option with a typed value entered in an input field of the given width.
class ValueOption : public Option {
  public:
    ValueOption(char letter, const char* label, int16_t x, int16_t y, int width);

    // The input-field picture: a blank, width underscores, a blank.
    DynString picture;
};

// A text value, such as the font or output name; must not be empty.
class StringOption : public ValueOption {
  public:
    StringOption(char letter, const char* label, int16_t x, int16_t y, int width,
                 DynString* target);
    void addToDialog(OptionControls& controls) override;

    DynString* target;

  protected:
    // Takes the value; fails ("a string") when it is empty.
    bool take(const char* value) override;
};

// A text value that only words set (no field on the options screen) and that must be one
// of a list of names; accept tells a name of the list, kind lists them for the message.
class NamedValueOption : public StringOption {
  public:
    NamedValueOption(const char* longName, DynString* target, bool (*accept)(const char*),
                     const char* kind);
    void addToDialog(OptionControls&) override {}

  protected:
    // Takes the value; fails (with kind) unless accept takes it.
    bool take(const char* value) override;

  private:
    bool (*accept_)(const char*);
    const char* kind_;
};

// True when name can stand as a PostScript font name in the document: 1 to 127 bytes, none
// of them a control character (below 32, or 127) or '%'. Never fails.
bool isPostScriptFontName(const char* name);

// The font name: a text value that must also stand as a PostScript name in the document.
class FontNameOption : public StringOption {
  public:
    using StringOption::StringOption;
    // The name typed on the screen must stand as a PostScript name too (the rule of take).
    bool checkFromDialog() const override;

  protected:
    // Takes the value; fails ("a string") when it is empty, and ("a font name of at most 127
    // bytes without % or control characters") when it is longer than a PostScript name may
    // be or holds a byte below 32, 127 or '%'.
    bool take(const char* value) override;
};

// A 16-bit integer value.
class IntOption : public ValueOption {
  public:
    IntOption(char letter, const char* label, int16_t x, int16_t y, int width, int16_t* target);
    void addToDialog(OptionControls& controls) override;

    int16_t* target;

  protected:
    // Takes the leading decimal digits (so -s12pt gives 12), clamped to 32767; fails
    // ("an integer") unless the value starts with a digit.
    bool take(const char* value) override;
};

// An integer that only words set (no field on the options screen).
class WordOnlyIntOption : public IntOption {
  public:
    WordOnlyIntOption(const char* longName, int16_t* target);
    void addToDialog(OptionControls&) override {}
};

// A single-precision number.
class NumberOption : public ValueOption {
  public:
    NumberOption(char letter, const char* label, int16_t x, int16_t y, int width, float* target);
    void addToDialog(OptionControls& controls) override;

    float* target;

  protected:
    // Takes the longest leading decimal text (digits, point, exponent), converted in double
    // precision and rounded to single; a lone point gives 0; values beyond the float range
    // become the largest float. Fails ("a number") unless the value starts with a digit or
    // a point. Hexadecimal, inf and nan are not numbers.
    bool take(const char* value) override;
};

// One selectable letter of a choice option.
struct Choice {
    char letter;
    const char* label;    // constant text
    const char* word;     // the value a long switch names it by ("legal"); constant text
    uint8_t selected = 0; // bound to the choice's radio button on the options screen
};

// The choices of one letter field, in display order; owns its Choice records.
class ChoiceList : public OwningPtrArray<Choice> {
  public:
    explicit ChoiceList(char* target);
    // Appends a choice (label and word are constant text).
    void add(char letter, const char* label, const char* word);

    char* target; // the letter field of PrintOptions that the choice sets
};

// An option whose value is one letter out of a list.
class ChoiceOption : public Option {
  public:
    // choices is not owned and must outlive the option.
    ChoiceOption(char letter, const char* label, int16_t x, int16_t y, ChoiceList* choices);
    void addToDialog(OptionControls& controls) override;
    // Writes the letter of the first selected choice to the target; unchanged when none is.
    void storeFromDialog() override;

    ChoiceList* choices;

  protected:
    // Takes the value's first character when it is one of the letters (-plegal gives l);
    // fails ("one of: l, g, a") otherwise. Through a long switch the value is a choice's
    // word in any letter case (--paper=legal), or fails ("one of: letter, legal, a4").
    bool take(const char* value) override;
};

// A static text of the options screen.
struct ScreenLabel {
    const char* text; // constant text
    int16_t x, y;     // column and row in the options window
};

// The static texts of the options screen; owns its records.
class LabelList : public OwningPtrArray<ScreenLabel> {
  public:
    LabelList();
    // Appends a text at column x, row y.
    void add(const char* text, int16_t x, int16_t y);
};

// Every option of one run, in table order (also the screen's Tab order); owns the options.
// The other fields are the options screen's layout, with the defaults set here.
class OptionSet : public OwningPtrArray<Option> {
  public:
    OptionSet();

    // The option with this letter (first in set order), or null; letter 0 finds none.
    Option* find(char letter) const;
    // The option with this long name (without "--"), or null.
    Option* findLong(std::string_view name) const;

    int16_t leadingCount = 0;           // the screen adds leadingCount - 1 options before the flags
    int16_t cancelX = 55, cancelY = 21; // Cancel button
    int16_t filesX = 14, filesY = 1;    // input-files field
    int16_t okX = 15, okY = 21;         // OK button
    int16_t flagsX = 46, flagsY = 4;    // flags group
    uint8_t* helpFlag = nullptr;        // the showHelp field of PrintOptions
    uint8_t* longHelpFlag = nullptr;    // the showLongHelp field (--help), or null
    // True when either help flag is set.
    bool helpAsked() const {
        return (helpFlag != nullptr && *helpFlag != 0) ||
               (longHelpFlag != nullptr && *longHelpFlag != 0);
    }
    LabelList* labels = nullptr; // static texts (not owned)
    const char* title = nullptr; // window title (constant text)
    // Why the values stored from the screen cannot print (one line), or empty; null: no check.
    std::function<std::string()> refusal;
    int16_t width = 78, height = 23; // window size
};
