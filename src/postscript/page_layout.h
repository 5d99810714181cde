#pragma once
// PageLayout: what a page looks like for one set of options and its paper, computed once and
// shared by the document writers (PostScript and PDF) and by pagination. The options stay
// what the user set; every adjusted or derived value lives here.
//
// Lengths are 32-bit floats in points, each formed in double and rounded to float once when
// stored, as a PostScript interpreter stores its reals, so that both writers place text where
// the PostScript document's own procedures would.

#include "options/print_options.h"

#include <cstdint>
#include <string>
#include <vector>

// Rounds a length formed in double to the float it is stored as. A result beyond the float
// range (margins or heights of 1e38 inches) is held at the largest float rather than turned
// into infinity, which has no PostScript or PDF number form.
float storedLength(double value);

// One paper size with the code that selects its paper source. Fields are null or zero until
// set by paperFor.
struct PaperSpec {
    const char* name = nullptr; // "Letter", "Legal", "A4"
    int16_t width = 0;          // portrait size in points
    int16_t height = 0;
    const char* trayCode = nullptr; // PostScript run inside statusdict to pick the source
};

// The paper for paperSize (l, g, a; any other letter gives letter) with the tray code of
// paperTray ("1" and "2" pick a tray and win over the paper's own code; "a" keeps it).
PaperSpec paperFor(char paperSize, char paperTray);

// The pages of each file that a page list (PageList) leaves in the range: when `listed`,
// only the pages of `runs` (sorted, each ending at least two pages before the next starts)
// whose page number, or sheet number in two-up, has the parity asked for. In two-up every
// run is widened to whole sheets.
struct PageSelection {
    bool listed = false;
    std::vector<PageRun> runs;
    char parity = 0;           // 'o' odd, 'e' even, 0 both
    int32_t pagesPerSheet = 1; // 2 in two-up
    int32_t lastNamed = 0;     // the last page the list names; 0 when it runs to the end
    // Whether the list keeps the page (always true when not listed).
    bool contains(int32_t page) const;
};

// The selection of a page list (not listed when the list is empty); twoUp widens its runs
// to whole sheets. Never fails.
PageSelection selectPages(const PageList& list, bool twoUp);

// Invariants (kept by pageLayoutFor): fontSize >= 1; margins >= 0.25 inch before two-up
// doubles them; lineHeight is the set height or fontSize + 1; every length is finite;
// 1 <= wrapWidth <= kMaxWrapWidth and wrapWidth <= cellsPerLine when any cell fits;
// 1 <= wrapStep <= wrapWidth; with two-up the page range spans whole sheets.
struct PageLayout {
    static constexpr uint32_t kMaxWrapWidth = 80;
    // Width of the line-number prefix ("0001 "), the part of a numbered line that every
    // further wrapped piece shows as blanks.
    static constexpr uint32_t kNumberWidth = 5;

    PaperSpec paper;
    // The flags in effect: -b turns on headers and line numbers; rotate is landscape or
    // two-up (not both: two-up on landscape paper halves it the other way).
    bool headers = false;
    bool lineNumbers = false;
    bool twoUp = false;
    bool rotate = false;
    bool wordWrap = false;
    char pageBreaks = 'n'; // n normal, i ignore form feeds, f only on form feeds
    int16_t grayBarLines = 0;
    int16_t tabSize = 8;
    int16_t fontSize = 10; // points, at least 1
    float lineHeight = 11; // points
    // The margins in inches, raised to their minimum (and doubled for two-up).
    float leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    // The text area in the page's own coordinates (after the rotation, before two-up's
    // halving); two-up draws each page on twice the paper width at half scale.
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float sheetHeight = 0; // the paper height: how far two-up shifts the second page
    float dropFactor = 0;  // how far a gray bar reaches below the base line
    // Where the header, its rule, the first line's base line and the footer's rule lie, and
    // the centre of the header and footer texts.
    float yHeader = 0, yTopLine = 0, yTop = 0, yBotLine = 0, xCenter = 0;
    // Text lines per page; zero or negative when the settings leave no room (each page then
    // holds one line).
    int32_t linesPerPage = 0;
    // Character cells of 0.6 x font size that fit the text width (0 when none): text past
    // them is cut off at the right margin.
    uint64_t cellsPerLine = 0;
    // Characters per wrapped piece (-W), the number and its blank included: 80, or fewer
    // when fewer cells fit, at least 1.
    uint32_t wrapWidth = kMaxWrapWidth;
    // Characters of text per wrapped piece after the prefix, at least 1.
    uint32_t wrapStep = kMaxWrapWidth;
    // Bytes of the line-number prefix of a wrapped piece: kNumberWidth with line numbers.
    uint32_t prefixWidth = 0;
    // The page range, 32-bit so that two-up can round 32767 up to a whole sheet.
    int32_t firstPage = 1;
    int32_t lastPage = 999;
    // Within the range, the pages a page list keeps (the range is narrowed to its runs).
    PageSelection selection;

    // Whether the page is left out although the range has not ended: before firstPage, or
    // up to lastPage and not in the selection.
    bool skips(int32_t page) const {
        return page < firstPage || (page <= lastPage && !selection.contains(page));
    }

    // The cells a header's file name may take when the date and time beside it are at most
    // `side` characters long: one blank cell and the longer of the two on either side.
    uint64_t headerNameRoom(uint64_t side) const {
        return cellsPerLine > 2 * (side + 1) ? cellsPerLine - 2 * (side + 1) : 0;
    }
};

// The layout for the options and the paper they name. Never fails: settings that leave no
// room give a layout with linesPerPage <= 0 or cellsPerLine == 0, which callers may refuse.
PageLayout pageLayoutFor(const PrintOptions& options);

// Why the options cannot print, as one line without its line feed naming the switch
// ("Option -L9: the margins leave no room for text on Letter paper"), or empty when they
// can: a font size below 1 point, a page range whose first page is after its last, and a
// layout (two-up and landscape counted) with less than one character cell of width or one
// line of height, blamed on the margins when the default margins would leave room, else on
// the line height (when set) or the font size. Never fails.
std::string layoutRefusal(const PrintOptions& options);
