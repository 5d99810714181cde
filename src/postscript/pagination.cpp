// Printing one input file: pages by line count and form feeds, headers and footers, gray
// bars, line numbers, word wrap and the progress shown.
//
// The pages before firstPage, and those a page list leaves out, go through the same loop with
// nothing written, so a page has the same content (line numbers included) whether or not the
// pages before it are skipped.
// Every output piece of a wrapped line takes one line slot; a page that fills in the middle
// of a wrapped line ends there and the rest of the line continues at the top of the next
// page. Pieces are as wide as the text width allows, 80 characters at most.
//
// Text the document leaves out is counted (lines past the right margin, lines below the
// bottom margin in form-feed-only mode, the rest of a file after the last page of the range)
// and told in one line each on standard error after the file's progress.
//
// A line is held whole in memory only while it is short: one longer than the line part (or
// longer once its tabs are expanded) is read, expanded, escaped and written part by part,
// with the same document as a whole line would give, so memory stays flat for a line of any
// length.

#include "postscript/input_file.h"
#include "postscript/overstrike.h"
#include "postscript/pdf_writer.h"
#include "postscript/print_job.h"
#include "postscript/ps_writer.h"
#include "postscript/unicode_map.h"

#include "support/console.h"
#include "support/dyn_string.h"
#include "support/messages.h"
#include "support/text_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <time.h>
#include <vector>

namespace {

// The prefix of every further piece of a wrapped numbered line.
const char kBlankPrefix[] = "     ";
static_assert(sizeof kBlankPrefix - 1 == PageLayout::kNumberWidth);

// The longest line held whole, and the size of the parts a longer line goes in.
uint32_t linePartSize = 64 * 1024;

// The text of the last printed line number: at least four digits with leading zeros, then a
// blank ("0001 ", "12345 "). Counted up in place, so no number is formatted per line.
class LineNumberText {
  public:
    // Moves to the next number; returns its text and sets n to its length with the blank.
    const char* next(uint32_t& n) {
        uint32_t i = len_;
        while (i > 0 && digits_[i - 1] == '9') {
            digits_[--i] = '0';
        }
        if (i > 0) {
            ++digits_[i - 1];
        } else {
            std::memmove(digits_ + 1, digits_, len_);
            digits_[0] = '1';
            ++len_;
        }
        digits_[len_] = ' ';
        n = len_ + 1;
        return digits_;
    }

  private:
    char digits_[24] = "0000";
    uint32_t len_ = 4;
};

// The font switch bytes among n bytes of text (few: found a block at a time); sets font to
// the one the last of them chooses (left as it is when there is none).
uint32_t switchesOf(const char* text, size_t n, unsigned char& font) {
    uint32_t count = 0;
    const char* end = text + n;
    for (const char* p = findFontSwitch(text, end); p != end; p = findFontSwitch(p + 1, end)) {
        ++count;
        font = static_cast<unsigned char>(static_cast<unsigned char>(*p) - kFontSwitch);
    }
    return count;
}

// The font switch bytes among n bytes of text.
uint32_t switchCount(const char* text, size_t n) {
    unsigned char font = 0;
    return switchesOf(text, n, font);
}

// The font the last switch among n bytes of text chooses, or `font` when they have none.
unsigned char fontAfter(const char* text, size_t n, unsigned char font) {
    switchesOf(text, n, font);
    return font;
}

// The byte count of the first `cells` characters of [from, end) (all of it when shorter):
// font switches take no cell, and the switches before the next character stay for it.
size_t bytesOfCells(const char* from, const char* end, uint64_t cells) {
    const char* p = from;
    while (p < end && cells > 0) {
        // Up to `cells` characters at once, unless a switch comes first.
        const char* stop = static_cast<uint64_t>(end - p) > cells ? p + cells : end;
        const char* at = findFontSwitch(p, stop);
        cells -= static_cast<uint64_t>(at - p);
        p = at == stop ? stop : at + 1;
    }
    return static_cast<size_t>(p - from);
}

// Expands the tabs of a line whose font switches take no column (DynString::expandTabs
// would count them), by way of `out`.
void expandTabsAroundSwitches(DynString& line, int tabSize, DynString& out) {
    const char* p = line.c_str();
    const char* end = p + line.length();
    const char* tab = findTab(p, end);
    if (tab == nullptr) {
        return;
    }
    static constexpr char kBlanks[] = "                ";
    constexpr uint32_t kBlankRun = sizeof kBlanks - 1;
    const uint32_t t = tabWidth(tabSize);
    out.assign("", 0);
    uint64_t column = 0;
    for (;;) {
        const auto k = static_cast<uint32_t>(tab - p);
        out.append(p, k);
        column += k - switchCount(p, k);
        if (tab == end) {
            break;
        }
        for (uint32_t blanks = blanksToTabStop(column, t); blanks > 0;) {
            const uint32_t run = std::min(blanks, kBlankRun);
            out.append(kBlanks, run);
            column += run;
            blanks -= run;
        }
        p = tab + 1;
        tab = findTab(p, end);
        if (tab == nullptr) {
            tab = end;
        }
    }
    line.assign(out.c_str(), out.length());
}

// Leaves out the second byte of each backspace pair (kDecodedBackspace) among the n bytes at
// p, in place, so that the backspace prints as the byte 0 alone, as any control character
// that prints nothing: the text of a line that is not struck over. afterZero says whether the
// byte before p was a 0, and is set for the next bytes. Returns the bytes kept.
uint32_t dropBackspacePairs(char* p, uint32_t n, bool& afterZero) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (!(c == kDecodedBackspace[1] && afterZero)) {
            p[kept++] = c;
        }
        afterZero = c == kDecodedBackspace[0];
    }
    return kept;
}

// The text of a whole line in a line buffer (which has the slack after it), handed out in
// pieces where it lies.
class WholeText {
  public:
    // switches: the text's font switches take no cell.
    WholeText(const char* text, uint32_t n, bool switches)
        : from_(text), end_(text + n), switches_(switches) {}

    // The next at most room characters of the text (fewer only at its end); sets n to their
    // byte count.
    const char* next(uint32_t room, uint32_t& n, bool /*keep*/) {
        n = switches_ ? static_cast<uint32_t>(bytesOfCells(from_, end_, room))
                      : std::min(room, static_cast<uint32_t>(end_ - from_));
        const char* piece = from_;
        from_ += n;
        return piece;
    }
    // True when nothing of the text is left.
    bool atEnd() const { return from_ == end_; }
    // Leaves out the rest; returns the font its last switch chooses, or `font` without one.
    unsigned char skipRest(unsigned char font) {
        if (switches_) {
            font = fontAfter(from_, static_cast<size_t>(end_ - from_), font);
        }
        from_ = end_;
        return font;
    }

  private:
    const char* from_;
    const char* end_;
    bool switches_;
};

// The expanded text of a line too long to hold whole, taken in pieces: first a carried text
// (the end of a line number that does not fit the prefix of a wrapped line), then the line,
// read on part by part into the line buffer and tab-expanded on the way.
class LinePieces {
  public:
    // line holds the line's start as readLineStart left it (whole: nothing more to read);
    // pieces go to buf, which has room for the longest piece asked for and slack after it.
    // With font switches (switches), they take no cell, and buf has room for twice that.
    // In decoded text (decoded) a backspace, too long a line to be struck over, prints as
    // the byte 0 alone, as a control character that prints nothing does.
    LinePieces(TextInput& in, DynString& line, bool whole, int tabSize, const char* carry,
               uint32_t carryLen, char* buf, bool switches, bool decoded)
        : in_(in), line_(line), complete_(whole), tabs_(tabSize), carry_(carry),
          carryLen_(carryLen), buf_(buf), switches_(switches), decoded_(decoded) {
        startPart();
    }

    // Up to room characters of the text into out (null: only counted, only without
    // switches); fewer only at its end. Returns the bytes written; cells() counts the
    // characters taken so far.
    size_t take(char* out, size_t room) {
        size_t got = std::min<size_t>(carryLen_, room);
        if (out != nullptr) {
            std::memcpy(out, carry_, got);
        }
        carry_ += got;
        carryLen_ -= static_cast<uint32_t>(got);
        size_t cells = got;
        while (cells < room) {
            if (from_ == end_ && !tabs_.pending()) {
                if (complete_) {
                    break;
                }
                complete_ = line_.readLineRest(in_, linePartSize);
                startPart();
            }
            // Up to the next font switch, which goes over as it is (it takes no column).
            const char* stop = switches_ ? findFontSwitch(from_, end_) : end_;
            if (from_ == stop && !tabs_.pending()) {
                out[got++] = *from_++;
                continue;
            }
            const size_t k =
                tabs_.expand(from_, stop, out != nullptr ? out + got : nullptr, room - cells);
            got += k;
            cells += k;
        }
        cells_ += cells;
        return got;
    }
    // The next at most room characters in the piece buffer, as take gives them (only counted
    // unless keep or switches); sets n to their byte count.
    const char* next(uint32_t room, uint32_t& n, bool keep) {
        n = static_cast<uint32_t>(take(keep || switches_ ? buf_ : nullptr, room));
        return buf_;
    }
    // The characters taken so far.
    uint64_t cells() const { return cells_; }
    // True when nothing of the text is left (the line's end is then taken).
    bool atEnd() const { return carryLen_ == 0 && from_ == end_ && !tabs_.pending() && complete_; }
    // Reads the rest of the line without expanding it; returns the font its last switch
    // chooses, or `font` when it has none.
    unsigned char skipRest(unsigned char font) {
        if (switches_) {
            font = fontAfter(from_, static_cast<size_t>(end_ - from_), font);
        }
        while (!complete_) {
            complete_ = line_.readLineRest(in_, linePartSize);
            startPart();
            if (switches_) {
                font = fontAfter(line_.c_str(), line_.length(), font);
            }
        }
        from_ = end_;
        carryLen_ = 0;
        return font;
    }
    char* buffer() const { return buf_; }

  private:
    // Takes the part now in the line buffer, without the second byte of each backspace pair
    // (decoded text only; a pair may span two parts).
    void startPart() {
        if (decoded_) {
            line_.truncate(dropBackspacePairs(line_.data(), line_.length(), afterZero_));
        }
        from_ = line_.c_str();
        end_ = from_ + line_.length();
    }

    TextInput& in_;
    DynString& line_;
    bool complete_;
    PartTabExpansion tabs_;
    const char* carry_;
    uint32_t carryLen_;
    const char* from_;
    const char* end_;
    char* buf_;
    bool switches_;
    bool decoded_;
    bool afterZero_ = false; // the byte before the part was a 0
    uint64_t cells_ = 0;
};

} // namespace

uint32_t setLinePartSize(uint32_t n) {
    const uint32_t before = linePartSize;
    linePartSize = n < 1 ? 1 : n;
    return before;
}

// The working state of one printFile call: the layout, the document's writer and the job's
// page state, the progress as the context says and the file. Writer is one of the final
// PageWriter classes, whose calls are then made directly (and inlined where short): a line of
// a few bytes costs little more than the call that writes it.
template <class Writer> class Paginator {
  public:
    Paginator(const PageLayout& layout, Writer& writer, PageState& pages,
              const DocumentContext& context, InputFile& file);

    // The page loop, with everything it calls here inlined into it: for a short line a call
    // costs as much as the work.
    __attribute__((flatten)) void run();
    // Writes a line on standard error for each kind of text this file's pages left out,
    // naming the file `name`.
    void reportCuts(const std::string& name) const;

  private:
    bool stopped() { return !skipping_ && (pages_.page > l_.lastPage || writer_.failed()); }
    void openPageIfNeeded() {
        pagesSeen_ = pages_.page; // something is put on this page, printed or skipped
        if (!skipping_ && !pageOpen_) {
            startPage();
        }
    }
    // Prints the line whose start is in the line buffer (all of it when whole) and, in
    // form-feed-only mode, counts it as cut when it ended below the page.
    void printTextLine(bool whole);
    // A form feed: one line slot when form feeds are ignored, else the end of the page.
    void takeFormFeed();
    void takeSlot();
    // True when the next slot lies below the bottom margin (form-feed-only mode).
    bool belowPage() const {
        return l_.pageBreaks == 'f' && !skipping_ && lineInPage_ >= l_.linesPerPage;
    }
    // Counts a printed line of `cells` characters that the right margin cuts.
    void noteWidth(uint64_t cells) {
        if (cells > l_.cellsPerLine && !belowPage()) {
            ++cutRight_;
        }
    }
    void nextPage();
    void leaveSkip();
    // Whether the next line gets a gray bar; moves the bar phase on. Skipped lines move it
    // too, so that a page range has the bars it has when every page is printed.
    bool shadeLine();
    // Prints the line in the line buffer (whole, and short once its tabs are expanded).
    void printLine();
    // printLine for a line whose start is in the line buffer and whose rest (unless whole)
    // is still to be read: the same output, made part by part.
    void printLongLine(bool whole);
    // The pieces of a line with -W, each through emitPiece: the prefix (the first
    // prefixWidth characters of the numbered line, then blanks) and the next wrapStep
    // characters of the text, until the text or the page range ends.
    template <class Text> void emitWrapped(Text& text, const char* prefix);
    // One line slot of a line: opens the page when needed and, unless the page is skipped,
    // has the writer draw the gray bar of a shaded line and then a blank slot for a piece
    // with no prefix and no text, else the prefix and the text (with `rest`, the rest of a
    // long line streamed after them), and counts a cut at the right margin (not with -W); then
    // takes the slot. The text lies in a line buffer, which has the slack after it.
    void emitPiece(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n,
                   LinePieces* rest = nullptr);
    // Where the current page goes (its sheet is the last one started).
    PagePlace place() const;
    void startPage();
    // Ends the current page; `last` ends its sheet too (the file ends there).
    void endPage(bool last);
    void showPageNumber(int32_t page);
    void flushConsoleNowAndThen();

    const PageLayout& l_;
    Writer& writer_;
    PageState& pages_;
    InputFile& file_;
    FILE* progress_;
    // On a terminal the page number overwrites itself; elsewhere (a log file) only the last
    // one is written, at the end of the file, so that no backspaces pile up.
    bool countInPlace_;
    int32_t lastShown_ = 0; // the last page number to show, 0 none (not countInPlace_)
    bool skipping_ = false;
    // Lines carry font switches; font_ is the font the text read so far ends in (pages the
    // range skips included), which each page starts in.
    bool switches_;
    unsigned char font_ = 0;
    // Backspaces strike over (not in a file that looks binary, which prints as it is), and
    // the marks of the line being printed: one per byte of the text at marksText_ (null
    // when the line has none).
    bool overstrike_;
    std::vector<unsigned char> marks_;
    std::vector<unsigned char> numberedMarks_;
    const char* marksText_ = nullptr;
    const unsigned char* marksOf_ = nullptr;
    size_t marksLength_ = 0;
    // The marks of the n bytes at text when they lie in the marked line and any is set, else
    // null.
    const unsigned char* marksFor(const char* text, uint32_t n) const {
        if (marksText_ == nullptr || text < marksText_ ||
            size_t(text - marksText_) + n > marksLength_) {
            return nullptr;
        }
        const unsigned char* m = marksOf_ + (text - marksText_);
        for (uint32_t i = 0; i < n; ++i) {
            if (m[i] != 0) {
                return m;
            }
        }
        return nullptr;
    }
    // The line being printed holds switches (taken as so for a line too long to hold whole).
    bool lineSwitches_ = false;
    bool pageOpen_ = false;    // startPage written, endPage not yet
    int64_t lineInPage_ = 0;   // slots used on the current page (a long line takes many)
    LineNumberText lineNo_;    // last printed line number
    int32_t barCount_ = 1;     // gray bar phase
    bool shaded_ = false;      // the line being printed has the gray bar
    size_t digitsShown_ = 1;   // digits of the page number shown
    int64_t lastFlushMs_ = -1; // when the progress was last flushed (monotonic), -1 never
    DynString line_{81};
    DynString numbered_{81};
    DynString piece_{0u};    // the expanded pieces of a long line
    DynString expanded_{0u}; // a line with switches as its tabs are expanded
    // The header: the file's name, or "..." and its last bytes when the whole one is too long.
    PageHeader header_;
    // Text left out: lines cut at the right margin, lines below the bottom margin, and
    // whether the last page of the range ended the file early.
    int64_t cutRight_ = 0;
    int64_t cutBottom_ = 0;
    bool stoppedEarly_ = false;
    // Pages written of this file; with a page list that asks for pages past the text or
    // keeps none of it, the page the text ends on (else 0).
    int32_t pagesPrinted_ = 0;
    int32_t listPastEnd_ = 0;
    // The pages the file has had so far, and whether the range began after all of them.
    int32_t pagesSeen_ = 0;
    bool skippedAll_ = false;
    bool numbersLabelled_ = false; // " p. " is written before the first page number
};

template <class Writer>
Paginator<Writer>::Paginator(const PageLayout& layout, Writer& writer, PageState& pages,
                             const DocumentContext& context, InputFile& file)
    : l_(layout), writer_(writer), pages_(pages), file_(file), progress_(context.progress),
      countInPlace_(context.progressInPlace), switches_(pages.fontSwitching),
      overstrike_(!file.looksBinary) {
    // The name is centred between the date at the left and the time at the right.
    const uint64_t room =
        l_.headerNameRoom(std::max(std::strlen(file.dateText), std::strlen(file.timeText)));
    const std::string& name = file.header;
    header_.name = name.data();
    header_.nameLength = name.size();
    if (name.size() > room) {
        header_.lead = "...";
        header_.nameLength = room > 3 ? static_cast<size_t>(room - 3) : 0;
        header_.name = name.data() + name.size() - header_.nameLength;
    }
    header_.date = file.dateText;
    header_.time = file.timeText;
}

template <class Writer> void Paginator<Writer>::run() {
    TextInput& in = file_.in;
    pages_.page = 1;
    skipping_ = l_.skips(pages_.page);
    if (!skipping_) {
        leaveSkip();
    }
    while (!stopped()) {
        if (in.peek() == '\f') {
            openPageIfNeeded();
            in.get();
            takeFormFeed();
            continue;
        }
        const bool whole = line_.readLineStart(in, linePartSize);
        if (in.failed()) {
            break;
        }
        openPageIfNeeded();
        printTextLine(whole);
    }
    if (skipping_) {
        // The range starts after the file's last page: nothing of it is printed.
        skippedAll_ = file_.openError == 0 && pagesPrinted_ == 0 && !l_.selection.listed;
        leaveSkip();
    } else if (pageOpen_) {
        endPage(true);
    }
    // Ended by the page range with text still to come: a wrapped line cut short, or more
    // input (anything left would start another page).
    stoppedEarly_ = pages_.page > l_.lastPage && l_.firstPage <= l_.lastPage && !writer_.failed() &&
                    (stoppedEarly_ || in.peek() != TextInput::kEnd);
    // A page list that asks for pages the text does not reach: the page the text ends on.
    if (l_.selection.listed && !stoppedEarly_ && !writer_.failed()) {
        const int32_t lastText =
            lineInPage_ > 0 || pages_.page == 1 ? pages_.page : pages_.page - 1;
        if (pagesPrinted_ == 0 || lastText < l_.selection.lastNamed) {
            listPastEnd_ = lastText;
        }
    }
    if (progress_ != nullptr) {
        if (lastShown_ > 0) {
            std::fputs((" p. " + std::to_string(lastShown_)).c_str(), progress_);
        }
        std::fputc('\n', progress_);
    }
}

template <class Writer> void Paginator<Writer>::printTextLine(bool whole) {
    const bool empty = whole && line_.empty();
    // Skipped lines need their expansion only to count the pieces of a wrapped line.
    if (whole && ((skipping_ && !l_.wordWrap) || line_.expandsWithin(l_.tabSize, linePartSize))) {
        printLine();
    } else {
        printLongLine(whole);
    }
    // Pages do not end inside a line in form-feed-only mode: the line's last slot is the
    // page's last. An empty line without a number loses nothing.
    if (l_.pageBreaks == 'f' && !skipping_ && lineInPage_ > l_.linesPerPage &&
        (l_.lineNumbers || !empty)) {
        ++cutBottom_;
    }
}

template <class Writer> void Paginator<Writer>::takeFormFeed() {
    if (l_.pageBreaks == 'i') {
        takeSlot();
    } else {
        nextPage();
    }
}

template <class Writer> void Paginator<Writer>::takeSlot() {
    ++lineInPage_;
    if (lineInPage_ >= l_.linesPerPage && l_.pageBreaks != 'f') {
        nextPage();
    }
}

template <class Writer> void Paginator<Writer>::nextPage() {
    if (!skipping_) {
        endPage(false);
    }
    ++pages_.page;
    lineInPage_ = 0;
    const bool skip = l_.skips(pages_.page);
    if (skipping_ && !skip) {
        leaveSkip();
    } else if (skip) {
        skipping_ = true; // a gap in a page list
    }
}

template <class Writer> void Paginator<Writer>::leaveSkip() {
    skipping_ = false;
}

template <class Writer> bool Paginator<Writer>::shadeLine() {
    bool shaded = false;
    if (l_.grayBarLines != 0) {
        shaded = barCount_ <= l_.grayBarLines;
        barCount_ = barCount_ < 2 * int32_t(l_.grayBarLines) ? barCount_ + 1 : 1;
    }
    return shaded;
}

template <class Writer> void Paginator<Writer>::printLine() {
    lineSwitches_ = switches_ && hasFontSwitch(line_.c_str(), line_.length());
    const bool decoded = file_.decoder.has_value();
    marksText_ = nullptr;
    const bool backspaces = hasBackspace(line_.c_str(), line_.length(), decoded);
    if (backspaces && overstrike_) {
        // The columns that result, with their tabs expanded.
        resolveOverstrike(line_, marks_, decoded, switches_, l_.tabSize, font_);
        lineSwitches_ = switches_ && hasFontSwitch(line_.c_str(), line_.length());
        marksText_ = line_.c_str();
        marksOf_ = marks_.data();
        marksLength_ = marks_.size();
    } else if (backspaces && decoded) {
        bool afterZero = false; // a file that looks binary: its backspaces print nothing
        line_.truncate(dropBackspacePairs(line_.data(), line_.length(), afterZero));
        lineSwitches_ = switches_ && hasFontSwitch(line_.c_str(), line_.length());
    }
    if (marksText_ == nullptr && (!skipping_ || l_.wordWrap)) {
        if (lineSwitches_) {
            expandTabsAroundSwitches(line_, l_.tabSize, expanded_);
        } else {
            line_.expandTabs(l_.tabSize);
        }
    }
    shaded_ = shadeLine();
    uint32_t n = 0;
    // Skipped lines are numbered too, so the numbers name the lines of the file.
    const char* number = l_.lineNumbers ? lineNo_.next(n) : "";
    if (!l_.wordWrap) {
        // One piece: the number and the line go out side by side, without joining them.
        emitPiece(number, n, line_.c_str(), line_.length());
        return;
    }
    const DynString* text = &line_;
    if (l_.lineNumbers) {
        numbered_.assign(number, n);
        numbered_.append(line_.c_str(), line_.length());
        text = &numbered_;
        if (marksText_ != nullptr) {
            numberedMarks_.assign(n, 0);
            numberedMarks_.insert(numberedMarks_.end(), marks_.begin(), marks_.end());
            marksText_ = numbered_.c_str();
            marksOf_ = numberedMarks_.data();
            marksLength_ = numberedMarks_.size();
        }
    }
    const uint32_t w = l_.prefixWidth;
    WholeText rest(text->c_str() + w, text->length() - w, lineSwitches_);
    emitWrapped(rest, text->c_str());
}

template <class Writer> void Paginator<Writer>::printLongLine(bool whole) {
    lineSwitches_ = switches_;
    shaded_ = shadeLine();
    uint32_t n = 0;
    const char* number = l_.lineNumbers ? lineNo_.next(n) : ""; // skipped lines too
    // Room for a part, or for a wrapped piece with the slack its writer reads after it (and
    // a font switch before each character).
    piece_.reserve((switches_ ? 2 : 1) * std::max(linePartSize, l_.wrapStep) + 1);
    if (!l_.wordWrap) {
        LinePieces text(file_.in, line_, whole, l_.tabSize, "", 0, piece_.data(), switches_,
                        file_.decoder.has_value());
        emitPiece(number, n, "", 0, &text);
        return;
    }
    // The text starts with what of the number the prefix does not hold.
    const uint32_t w = l_.prefixWidth;
    LinePieces text(file_.in, line_, whole, l_.tabSize, number + w, n - w, piece_.data(), switches_,
                    file_.decoder.has_value());
    emitWrapped(text, number);
}

template <class Writer>
template <class Text>
void Paginator<Writer>::emitWrapped(Text& text, const char* prefix) {
    const uint32_t w = l_.prefixWidth;
    for (;;) {
        uint32_t n = 0;
        const char* piece = text.next(l_.wrapStep, n, !skipping_);
        emitPiece(prefix, w, piece, n);
        if (text.atEnd()) {
            return;
        }
        prefix = kBlankPrefix;
        if (stopped()) {
            stoppedEarly_ = true;
            font_ = text.skipRest(font_);
            return;
        }
    }
}

template <class Writer>
void Paginator<Writer>::emitPiece(const char* prefix, uint32_t prefixLen, const char* text,
                                  uint32_t n, LinePieces* rest) {
    openPageIfNeeded();
    // A whole line was looked at already; a piece of one is looked at here.
    // The switches of the text, counted once (a whole line's text has them when
    // lineSwitches_ says so, a piece of it may not).
    const uint32_t switchBytes = lineSwitches_ ? switchesOf(text, n, font_) : 0;
    const bool switched = switchBytes != 0;
    if (skipping_) {
        if (rest != nullptr) {
            font_ = rest->skipRest(font_);
        }
        takeSlot();
        return;
    }
    if (shaded_) {
        writer_.grayBar();
    }
    uint64_t cells = uint64_t(prefixLen) + n;
    if (rest != nullptr) {
        writer_.beginLine(prefix, prefixLen);
        char* buf = rest->buffer();
        while (const size_t k = rest->take(buf, linePartSize)) {
            writer_.lineText(buf, k);
            if (switches_) {
                font_ = fontAfter(buf, k, font_);
            }
        }
        writer_.endLine();
        cells = prefixLen + rest->cells();
    } else if (switched && prefixLen == 0 && switchBytes == n) {
        writer_.switchedLine(prefix, prefixLen, text, n); // nothing but switches: an empty slot
        cells = 0;
    } else if (cells == 0) {
        writer_.blankLine();
    } else if (const unsigned char* marks = marksFor(text, n)) {
        writer_.markedLine(prefix, prefixLen, text, n, marks);
        cells -= switchBytes;
    } else {
        if (switched) {
            writer_.switchedLine(prefix, prefixLen, text, n);
        } else {
            writer_.plainLine(prefix, prefixLen, text, n);
        }
        cells -= switchBytes; // the switches take no cell
    }
    if (!l_.wordWrap) {
        noteWidth(cells);
    }
    takeSlot();
}

template <class Writer> PagePlace Paginator<Writer>::place() const {
    PagePlace at;
    at.page = pages_.page;
    at.sheet = pages_.pagesOut;
    if (l_.twoUp) {
        at.part = at.page % 2 != 0 ? PagePlace::Part::FirstHalf : PagePlace::Part::SecondHalf;
    }
    return at;
}

template <class Writer> void Paginator<Writer>::startPage() {
    PagePlace at = place();
    ++pagesPrinted_;
    if (at.startsSheet()) {
        at.sheet = ++pages_.pagesOut;
    }
    pageOpen_ = true;
    at.font = font_;
    writer_.beginPage(at, l_.headers ? &header_ : nullptr);
    if (progress_ != nullptr) {
        showPageNumber(at.page);
    }
}

// The backspaces over the previous number and the new one, in one write per page; off a
// terminal only the number to show at the end of the file.
template <class Writer> void Paginator<Writer>::showPageNumber(int32_t page) {
    if (!countInPlace_) {
        lastShown_ = page;
        return;
    }
    char shown[64];
    size_t k = 0;
    // The label comes with the first number, so a file without a printed page shows none.
    if (!numbersLabelled_) {
        std::copy_n(" p. ", 4, shown);
        k = 4;
        numbersLabelled_ = true;
    }
    for (size_t i = 0; i < digitsShown_ && k < sizeof shown - 24; ++i) {
        shown[k++] = '\b';
    }
    const std::string digits = std::to_string(page);
    std::copy(digits.begin(), digits.end(), shown + k);
    std::fwrite(shown, 1, k + digits.size(), progress_);
    flushConsoleNowAndThen();
    digitsShown_ = digits.size();
}

// The page number reaches the console at the first page and then at most every
// kConsoleFlushMs: a person watching sees it move just the same, while a fast run (thousands
// of pages a second) is not slowed down by one console write per page. The text is the same.
template <class Writer> void Paginator<Writer>::flushConsoleNowAndThen() {
    constexpr int64_t kConsoleFlushMs = 40;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const int64_t ms = int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    if (lastFlushMs_ < 0 || ms - lastFlushMs_ >= kConsoleFlushMs) {
        std::fflush(progress_);
        lastFlushMs_ = ms;
    }
}

template <class Writer> void Paginator<Writer>::endPage(bool last) {
    pageOpen_ = false;
    const PagePlace at = place();
    writer_.endPage(at, l_.headers, last || at.part != PagePlace::Part::FirstHalf);
}

template <class Writer> void Paginator<Writer>::reportCuts(const std::string& name) const {
    if (skippedAll_) {
        const std::string size = pagesSeen_ == 0 ? std::string("it is empty")
                                 : pagesSeen_ == 1
                                     ? std::string("it has 1 page")
                                     : "it has " + std::to_string(pagesSeen_) + " pages";
        reportNote("%s: nothing printed: %s\n", name.c_str(), size.c_str());
    }
    if (cutRight_ == 0 && cutBottom_ == 0 && !stoppedEarly_ && listPastEnd_ == 0) {
        return;
    }
    if (cutRight_ > 0) {
        reportNote("%s: %lld %s cut at the right margin (-W wraps %s)\n", name.c_str(),
                   static_cast<long long>(cutRight_), cutRight_ == 1 ? "line was" : "lines were",
                   cutRight_ == 1 ? "it" : "them");
    }
    if (cutBottom_ > 0) {
        reportNote("%s: %lld %s cut at the bottom margin (-Pn breaks full pages)\n", name.c_str(),
                   static_cast<long long>(cutBottom_), cutBottom_ == 1 ? "line was" : "lines were");
    }
    if (stoppedEarly_) {
        reportNote("%s: printing stopped after page %d (-z sets the last page)\n", name.c_str(),
                   static_cast<int>(l_.lastPage));
    }
    if (listPastEnd_ > 0 && pagesPrinted_ == 0) {
        reportNote("%s: none of the pages asked for is in the text, which ends on page %d: "
                   "nothing was printed\n",
                   name.c_str(), static_cast<int>(listPastEnd_));
    } else if (listPastEnd_ > 0) {
        reportNote("%s: the text ends on page %d, before the last page asked for (%d)\n",
                   name.c_str(), static_cast<int>(listPastEnd_),
                   static_cast<int>(l_.selection.lastNamed));
    }
}

template <class Writer>
void PrintJob::paginate(Writer& writer, InputFile& file, const std::string& shown) {
    Paginator<Writer> paginator(layout_, writer, pages_, context_, file);
    paginator.run();
    paginator.reportCuts(shown);
}

bool PrintJob::printFile(const char* path, const char* headerName) {
    std::unique_ptr<InputFile> file = takeExamined(path);
    if (!file) {
        file.reset(new InputFile);
        file->open(path);
        file->examine(context_.encoding);
    }
    // Another font is re-encoded for Latin-1 when some input is Unicode text.
    const bool glyphFont = options_->fontName.equals("Quillet");
    const bool latinFont = unicodeGlyphs_ && !glyphFont;
    file->startReading(context_.codePage, unicodeGlyphs_ && glyphFont, latinFont);
    if (headerName != nullptr) {
        file->header = shownName(headerName, context_.codePage, latinFont);
    }
    // Notes name the file as its headers do when a name is given (a print server's job title:
    // the path is then only the scheduler's spool file); a failure to read names the path.
    const std::string shown =
        printableName(headerName != nullptr ? headerName : file->path.c_str());
    if (file->looksBinary) {
        reportNote("%s: this looks like a binary file (it holds NUL bytes); printed as text\n",
                   shown.c_str());
    }
    if (context_.progress != nullptr) {
        std::fputs(shown.c_str(), context_.progress);
    }
    if (auto* postScript = dynamic_cast<PostScriptWriter*>(writer_.get())) {
        paginate(*postScript, *file, shown);
    } else {
        paginate(dynamic_cast<PdfWriter&>(*writer_), *file, shown);
    }
    const std::string failure =
        file->openError != 0 ? std::strerror(file->openError) : file->in.readFailure();
    file->in.close();
    const uint64_t unprintable = file->decoder ? file->decoder->unmappable() : 0;
    if (unprintable != 0 && latinFont) {
        reportNote("%s: %llu character%s cannot be printed in font %s\n", shown.c_str(),
                   static_cast<unsigned long long>(unprintable), unprintable == 1 ? "" : "s",
                   printableName(options_->fontName.c_str()).c_str());
    } else if (unprintable != 0) {
        reportNote("%s: %llu character%s cannot be printed in code page %d\n", shown.c_str(),
                   static_cast<unsigned long long>(unprintable), unprintable == 1 ? "" : "s",
                   context_.codePage);
    }
    if (!failure.empty()) {
        reportError("Could not read %s: %s\n", printableName(file->path.c_str()).c_str(),
                    failure.c_str());
        return false;
    }
    return true;
}
