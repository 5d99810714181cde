#include "options/build_options.h"

#include "options/command_line.h"
#include "options/system_paper.h"
#include "support/build_info.h"
#include "support/file_names.h"
#include "support/messages.h"
#include "support/text_decoder.h"
#include "support/tray_marker.h"

#include <string>
#include <unistd.h>

namespace {

// Adds an option, known by longName too.
Option* add(OptionSet& set, Option* option, const char* longName) {
    option->longName = longName;
    set.append(option);
    return option;
}

// Adds a value option of kind T with its screen position and field width.
template <typename T, typename Field>
void addValue(OptionSet& set, char letter, const char* longName, const char* label, int16_t x,
              int16_t y, int width, Field* target) {
    add(set, new T(letter, label, x, y, width, target), longName);
}

} // namespace

OptionTable::OptionTable(PrintOptions& o, bool withTrayOptions) : pageBreakChoices(&o.pageBreaks) {
    labels.add("( use Tab to switch fields, Space to activate options, Enter to print )", 2, 1);
    labels.add("Font:", 3, 4);
    labels.add("Margins:", 34, 6);
    labels.add("Page range:", 34, 14);

    set.leadingCount = 4;
    addValue<FontNameOption>(set, 'F', "font", "Name", 14, 4, 21, &o.fontName);
    addValue<IntOption>(set, 's', "font-size", "Size", 44, 4, 2, &o.fontSize);
    addValue<NumberOption>(set, 'H', "line-height", "Line height", 62, 4, 5, &o.lineHeight);
    add(set, new FlagOption('h', "Headers/footers", &o.headers), "header");
    add(set, new FlagOption('n', "Line numbering", &o.lineNumbers), "line-numbers");
    add(set, new FlagOption('b', "Both headers & numbers", &o.headersAndNumbers),
        "header-and-numbers");
    add(set, new FlagOption('r', "Rotate to landscape mode", &o.landscape), "landscape");
    add(set, new FlagOption('2', "Shrink 2 pages to 1 sheet", &o.twoUp), "two-up");
    add(set, new FlagOption('W', "Word Wrapping", &o.wordWrap), "wrap");
    set.append(new FlagOption('?', "Display help", &o.showHelp));
    addValue<NumberOption>(set, 'L', "left-margin", "Left", 48, 6, 4, &o.leftMargin);
    addValue<NumberOption>(set, 'R', "right-margin", "Right", 63, 6, 4, &o.rightMargin);
    addValue<NumberOption>(set, 'T', "top-margin", "Top", 48, 8, 4, &o.topMargin);
    addValue<NumberOption>(set, 'B', "bottom-margin", "Bottom", 63, 8, 4, &o.bottomMargin);
    addValue<IntOption>(set, 't', "tab-size", "Tab size ", 44, 10, 1, &o.tabSize);
    addValue<IntOption>(set, 'G', "gray-bars", "Gray Bar - Lines/Bar:", 71, 10, 2, &o.grayBarLines);
    addValue<StringOption>(set, 'o', "output", "Output to", 44, 12, 28, &o.outputName);
    addValue<IntOption>(set, 'a', nullptr, "From", 52, 14, 3, &o.firstPage);
    addValue<IntOption>(set, 'z', nullptr, "To", 62, 14, 3, &o.lastPage);

    int16_t pageBreaksX = 2;
    if (withTrayOptions) {
        paperChoices = new ChoiceList(&o.paperSize);
        paperChoices->add('l', "Letter", "letter");
        paperChoices->add('g', "Legal", "legal");
        paperChoices->add('a', "A4", "a4");
        trayChoices = new ChoiceList(&o.paperTray);
        trayChoices->add('a', "Default For Paper", "auto");
        trayChoices->add('1', "Select Tray One", "1");
        trayChoices->add('2', "Select Tray Two", "2");
        add(set, new ChoiceOption('p', "Paper size", 2, 17, paperChoices), "paper");
        add(set, new ChoiceOption('i', "Tray Selection", 15, 17, trayChoices), "tray");
        pageBreaksX = 40;
    }
    pageBreakChoices.add('n', "Normal", "normal");
    pageBreakChoices.add('i', "Ignore form feeds", "ignore");
    pageBreakChoices.add('f', "Only on form feeds", "form-feeds");
    add(set, new ChoiceOption('P', "Page breaks", pageBreaksX, 17, &pageBreakChoices),
        "page-breaks");

    // Set by words only, after every option of the screen.
    add(set, new WordOnlyFlagOption('q', "Quiet", &o.quiet), "quiet");
    add(set, new WordOnlyFlagOption('\0', "Help", &o.showLongHelp), "help");
    add(set, new WordOnlyFlagOption('\0', "PDF", &o.pdf), "pdf");
    set.append(new NamedValueOption("encoding", &o.encoding, isEncodingName,
                                    "one of: auto, utf-8, codepage or an 8-bit character set"));
    set.append(new WordOnlyIntOption("code-page", &o.codePage));

    set.flagsX = 2;
    set.flagsY = 7;
    set.filesY = 2;
    set.helpFlag = &o.showHelp;
    set.longHelpFlag = &o.showLongHelp;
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
    if (!collectArgs(set, argc, argv, names)) {
        return false;
    }
    if (set.helpAsked()) {
        return false;
    }
    if (names.empty() && !::isatty(STDIN_FILENO)) {
        // Without names, text piped in is printed, as by other print filters.
        names.append(new DynString(kStdinName));
    } else if (names.empty()) {
        if (!runScreen(set, names)) {
            return false;
        }
        if (set.helpAsked()) {
            return false;
        }
        for (const Option* option : set) {
            if (!option->checkFromDialog()) {
                return false;
            }
        }
    }
    return expandNames(names, files);
}

bool buildOptions(PrintOptions& options, int argc, char** argv, OwningPtrArray<DynString>& files,
                  ScreenRunner runScreen, NameExpander expandNames, Refusal refuse) {
    // The system's paper is the starting value that QUILLET.CFG and -p may change.
    std::string unknownPaper;
    options.paperSize = systemPaperSize(kSystemPaperFile, &unknownPaper);
    OptionTable table(options, trayOptionsShown());
    if (refuse != nullptr) {
        table.set.refusal = [refuse, &options] { return refuse(options); };
    }
    const bool ok = runOptions(table.set, argc, argv, files, runScreen, expandNames);
    // Said only when the system's paper is the one printed on.
    if (ok && !unknownPaper.empty() && options.paperSize == 'l') {
        reportNote("%s\n", unknownPaper.c_str());
    }
    return ok;
}
