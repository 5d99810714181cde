/*
 * Turns the words of a run and, when needed, the options screen into a filled-in PrintOptions
 * record and a list of files. The OptionTable constructor ties each switch letter to a member of
 * that record, so a parsed switch writes straight into it through a pointer. runOptions then
 * collects the words, stops on the help flag, takes names from the words, piped input or the
 * screen, and has them expanded. buildOptions sets the starting paper size first and builds the
 * table for that one call; the results stay in the record.
 */
#include "options/build_options.h"

#include "options/command_line.h"
#include "options/system_paper.h"
#include "support/build_info.h"
#include "support/file_names.h"
#include "support/tray_marker.h"

#include <unistd.h>

namespace {

// Adds a value option of kind T with its screen position and field width.
template <typename T, typename Field>
void addValue(OptionSet& set, char letter, const char* label, int16_t x, int16_t y, int width,
              Field* target) {
    // The target's type must suit T: an IntOption given the address of a float member does not
    // compile.
    set.append(new T(letter, label, x, y, width, target));
}

} // namespace

OptionTable::OptionTable(PrintOptions& o, bool withTrayOptions) : pageBreakChoices(&o.pageBreaks) {
    labels.add("( use Tab to switch fields, Space to activate options, Enter to print )", 2, 1);
    labels.add("Font:", 3, 4);
    labels.add("Margins:", 34, 6);
    labels.add("Page range:", 34, 14);

    set.leadingCount = 4;
    addValue<FontNameOption>(set, 'F', "Name", 14, 4, 21, &o.fontName);
    addValue<IntOption>(set, 's', "Size", 44, 4, 2, &o.fontSize);
    addValue<NumberOption>(set, 'H', "Line height", 62, 4, 5, &o.lineHeight);
    set.append(new FlagOption('h', "Headers/footers", &o.headers));
    set.append(new FlagOption('n', "Line numbering", &o.lineNumbers));
    set.append(new FlagOption('b', "Both headers & numbers", &o.headersAndNumbers));
    set.append(new FlagOption('r', "Rotate to landscape mode", &o.landscape));
    set.append(new FlagOption('2', "Shrink 2 pages to 1 sheet", &o.twoUp));
    set.append(new FlagOption('W', "Word Wrapping", &o.wordWrap));
    set.append(new FlagOption('?', "Display help", &o.showHelp));
    addValue<NumberOption>(set, 'L', "Left", 48, 6, 4, &o.leftMargin);
    addValue<NumberOption>(set, 'R', "Right", 63, 6, 4, &o.rightMargin);
    addValue<NumberOption>(set, 'T', "Top", 48, 8, 4, &o.topMargin);
    addValue<NumberOption>(set, 'B', "Bottom", 63, 8, 4, &o.bottomMargin);
    addValue<IntOption>(set, 't', "Tab size ", 44, 10, 1, &o.tabSize);
    addValue<IntOption>(set, 'G', "Gray Bar - Lines/Bar:", 71, 10, 2, &o.grayBarLines);
    addValue<StringOption>(set, 'o', "Output to", 44, 12, 28, &o.outputName);
    addValue<IntOption>(set, 'a', "From", 52, 14, 3, &o.firstPage);
    addValue<IntOption>(set, 'z', "To", 62, 14, 3, &o.lastPage);

    int16_t pageBreaksX = 2;
    // Without these two options the letters p and i are not in the set, so a word such as -pl is
    // refused as an invalid option. The choice lists are held by the table because a ChoiceOption
    // keeps a pointer to its list.
    if (withTrayOptions) {
        paperChoices = new ChoiceList(&o.paperSize);
        paperChoices->add('l', "Letter");
        paperChoices->add('g', "Legal");
        paperChoices->add('a', "A4");
        trayChoices = new ChoiceList(&o.paperTray);
        trayChoices->add('a', "Default For Paper");
        trayChoices->add('1', "Select Tray One");
        trayChoices->add('2', "Select Tray Two");
        set.append(new ChoiceOption('p', "Paper size", 2, 17, paperChoices));
        set.append(new ChoiceOption('i', "Tray Selection", 15, 17, trayChoices));
        pageBreaksX = 40;
    }
    // This group shares row 17 with the paper and tray groups, so it starts at 40 when they are
    // present and at 2 when they are not.
    pageBreakChoices.add('n', "Normal");
    pageBreakChoices.add('i', "Ignore form feeds");
    pageBreakChoices.add('f', "Only on form feeds");
    set.append(new ChoiceOption('P', "Page breaks", pageBreaksX, 17, &pageBreakChoices));

    set.flagsX = 2;
    set.flagsY = 7;
    set.filesY = 2;
    // The same byte that the '?' option sets, which lets runOptions test for help without
    // searching the set. It must be set before runOptions, which reads through it unconditionally.
    set.helpFlag = &o.showHelp;
    set.labels = &labels;
    set.title = " Quillet v" QUILLET_VERSION " ";
    set.width = 78;
    set.height = 23;
}

OptionTable::~OptionTable() {
    // Both pointers are null when the tray options were left out, and deleting null does nothing.
    delete paperChoices;
    delete trayChoices;
}

bool runOptions(OptionSet& set, int argc, char** argv, OwningPtrArray<DynString>& files,
                ScreenRunner runScreen, NameExpander expandNames) {
    OwningPtrArray<DynString> names(1, 8);
    // A plain word in QUILLET.CFG also lands in names, so it counts as a named file and keeps the
    // screen from opening.
    if (!collectArgs(set, argc, argv, names)) {
        return false;
    }
    if (*set.helpFlag != 0) {
        return false;
    }
    if (names.empty() && !::isatty(STDIN_FILENO)) {
        // Without names, text piped in is printed, as by other print filters.
        names.append(new DynString(kStdinName));
    } else if (names.empty()) {
        if (!runScreen(set, names)) {
            return false;
        }
        // Tested again because the screen offers the help flag too, so it may have been set since
        // the first test.
        if (*set.helpFlag != 0) {
            return false;
        }
    }
    return expandNames(names, files);
}

bool buildOptions(PrintOptions& options, int argc, char** argv, OwningPtrArray<DynString>& files,
                  ScreenRunner runScreen, NameExpander expandNames) {
    // The system's paper is the starting value that QUILLET.CFG and -p may change.
    options.paperSize = systemPaperSize();
    // The table stores the address of options and its members, so it has to be built on the
    // caller's record and not on a copy.
    OptionTable table(options, trayOptionsShown());
    return runOptions(table.set, argc, argv, files, runScreen, expandNames);
}
