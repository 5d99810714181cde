#include "postscript/page_layout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

float storedLength(double value) {
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

bool PageSelection::contains(int32_t page) const {
    if (!listed) {
        return true;
    }
    const int32_t unit = (page - 1) / pagesPerSheet + 1;
    if ((parity == 'o' && unit % 2 == 0) || (parity == 'e' && unit % 2 != 0)) {
        return false;
    }
    const auto after = std::upper_bound(runs.begin(), runs.end(), page,
                                        [](int32_t p, const PageRun& r) { return p < r.first; });
    return after != runs.begin() && page <= std::prev(after)->last;
}

PageSelection selectPages(const PageList& list, bool twoUp) {
    PageSelection selection;
    if (list.empty()) {
        return selection;
    }
    selection.listed = true;
    selection.parity = list.parity;
    selection.pagesPerSheet = twoUp ? 2 : 1;
    std::vector<PageRun> runs = list.runs;
    if (runs.empty()) {
        runs.push_back(PageRun{});
    }
    bool openEnd = false;
    for (PageRun& run : runs) {
        openEnd = openEnd || run.last == PageRun::kOpenEnd;
        selection.lastNamed = std::max(selection.lastNamed, run.last);
        run.first = std::max(run.first, int32_t{1});
        if (twoUp) {
            // Whole sheets: from an odd page to an even one.
            run.first -= run.first % 2 == 0 ? 1 : 0;
            run.last += run.last % 2 != 0 && run.last != PageRun::kOpenEnd ? 1 : 0;
        }
    }
    if (openEnd) {
        selection.lastNamed = 0;
    }
    std::sort(runs.begin(), runs.end(),
              [](const PageRun& a, const PageRun& b) { return a.first < b.first; });
    for (const PageRun& run : runs) {
        if (run.last < run.first) {
            continue;
        }
        if (!selection.runs.empty() &&
            int64_t{run.first} <= int64_t{selection.runs.back().last} + 1) {
            selection.runs.back().last = std::max(selection.runs.back().last, run.last);
        } else {
            selection.runs.push_back(run);
        }
    }
    if (selection.runs.empty()) {
        // Nothing to print: a range that ends before it starts.
        selection.runs.push_back(PageRun{1, 0});
    }
    return selection;
}

PaperSpec paperFor(char paperSize, char paperTray) {
    PaperSpec paper;
    switch (paperSize) {
    case 'g':
        paper = {"Legal", 612, 1008, "legaltray"};
        break;
    case 'a':
        paper = {"A4", 595, 842, "a4tray"};
        break;
    default:
        paper = {"Letter", 612, 792, "lettertray"};
        break;
    }
    if (paperTray == '1') {
        paper.trayCode = "1 setpapertray";
    } else if (paperTray == '2') {
        paper.trayCode = "2 setpapertray";
    }
    return paper;
}

namespace {

float raisedMargin(float margin) {
    return margin < 0.25f ? 0.25f : margin;
}

// Text lines of `height` in `avail`, truncated toward zero; a quotient beyond the 32-bit range
// (a tiny line height) is limited to it, and one that is not a number (no height at all)
// counts as no room.
int32_t linesIn(float avail, float height) {
    const double lines = std::trunc(double(avail) / double(height));
    if (std::isnan(lines)) {
        return 0;
    }
    if (lines > INT32_MAX) {
        return INT32_MAX;
    }
    if (lines < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(lines);
}

// Cells of 0.6 x font size (the advance of Courier and of the glyph font) that fit the text
// width: width / (0.6 f) formed as 5 width / (3 f), exact where it is a whole number. A width
// that is not a number (no room) counts as no cell.
uint64_t cellsIn(float xMin, float xMax, int16_t fontSize) {
    const double cells = std::floor(5 * (double(xMax) - double(xMin)) / (3 * double(fontSize)));
    constexpr double kManyCells = 1e18;
    return !(cells > 0) ? 0 : cells > kManyCells ? uint64_t(kManyCells) : uint64_t(cells);
}

// The header and footer positions, as the document's procedures compute them.
void placeHeaders(PageLayout& l) {
    const double size = l.fontSize;
    if (l.headers) {
        l.xCenter =
            storedLength(double(storedLength((double(l.xMax) - double(l.xMin)) / 2)) + l.xMin);
        l.yHeader = storedLength(double(l.yMax) - size);
        l.yTopLine = storedLength(double(l.yHeader) - 2);
        l.yTop = storedLength(double(l.yTopLine) - double(l.lineHeight));
        l.yBotLine = storedLength(double(storedLength(double(l.yMin) + size)) - 1);
    } else {
        l.yTop = storedLength(double(l.yMax) - size);
    }
}

} // namespace

PageLayout pageLayoutFor(const PrintOptions& o) {
    PageLayout l;
    l.paper = paperFor(o.paperSize, o.paperTray);
    l.headers = o.headers != 0 || o.headersAndNumbers != 0;
    l.lineNumbers = o.lineNumbers != 0 || o.headersAndNumbers != 0;
    l.twoUp = o.twoUp != 0;
    l.rotate = (o.landscape != 0) != l.twoUp;
    l.wordWrap = o.wordWrap != 0;
    l.pageBreaks = o.pageBreaks;
    l.grayBarLines = o.grayBarLines;
    l.tabSize = o.tabSize;
    // A font scaled to nothing cannot be shown (PostScript stops with undefinedresult):
    // a size below 1 point is raised to 1, as margins are raised to their minimum.
    l.fontSize = o.fontSize < 1 ? int16_t{1} : o.fontSize;
    l.leftMargin = raisedMargin(o.leftMargin);
    l.rightMargin = raisedMargin(o.rightMargin);
    l.topMargin = raisedMargin(o.topMargin);
    l.bottomMargin = raisedMargin(o.bottomMargin);
    double width = l.paper.width;
    const double height = l.paper.height;
    l.firstPage = o.firstPage;
    l.lastPage = o.lastPage;
    if (l.twoUp) {
        // Each half of a sheet is drawn at half scale on twice the paper width.
        l.leftMargin = storedLength(2.0 * l.leftMargin);
        l.rightMargin = storedLength(2.0 * l.rightMargin);
        l.topMargin = storedLength(2.0 * l.topMargin);
        l.bottomMargin = storedLength(2.0 * l.bottomMargin);
        width *= 2;
        l.sheetHeight = storedLength(height);
        // Whole sheets: start on an odd page, end on an even one.
        if (l.firstPage % 2 == 0) {
            --l.firstPage;
        }
        if (l.lastPage % 2 != 0) {
            ++l.lastPage;
        }
    }
    l.selection = selectPages(o.pageList, l.twoUp);
    if (l.selection.listed) {
        l.firstPage = std::max(l.firstPage, l.selection.runs.front().first);
        l.lastPage = std::min(l.lastPage, l.selection.runs.back().last);
    }
    l.xMin = storedLength(double(l.leftMargin) * 72);
    l.xMax = storedLength(width - double(l.rightMargin) * 72);
    l.yMin = storedLength(double(l.bottomMargin) * 72);
    l.yMax = storedLength(height - double(l.topMargin) * 72);
    if (l.rotate) {
        std::swap(l.xMin, l.yMin);
        std::swap(l.xMax, l.yMax);
    }
    l.lineHeight = o.lineHeight == 0.0f ? storedLength(double(l.fontSize) + 1) : o.lineHeight;
    auto avail = storedLength(double(l.yMax) - double(l.yMin));
    if (l.headers) {
        avail = storedLength(double(avail) - 2.0 * double(l.lineHeight));
    }
    l.linesPerPage = linesIn(avail, l.lineHeight);
    l.dropFactor = storedLength(double(l.lineHeight) * 0.28125 + 0.40625);
    l.cellsPerLine = cellsIn(l.xMin, l.xMax, l.fontSize);
    l.wrapWidth = l.cellsPerLine >= PageLayout::kMaxWrapWidth ? PageLayout::kMaxWrapWidth
                  : l.cellsPerLine >= 1 ? static_cast<uint32_t>(l.cellsPerLine)
                                        : 1;
    l.prefixWidth = l.lineNumbers ? PageLayout::kNumberWidth : 0;
    l.wrapStep = l.wrapWidth > l.prefixWidth + 1 ? l.wrapWidth - l.prefixWidth : 1;
    placeHeaders(l);
    return l;
}

namespace {

// The switch as a message names it: "-L" and the value (a number as %g gives it).
std::string switchText(char letter, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "-%c%g", letter, value);
    return text;
}

// The margin to blame of the two on one side of the text (the larger, else the first).
std::string blamedMargin(char first, float a, char second, float b) {
    return b > a ? switchText(second, b) : switchText(first, a);
}

} // namespace

std::string layoutRefusal(const PrintOptions& o) {
    if (o.fontSize < 1) {
        return "Option " + switchText('s', o.fontSize) + ": the font size must be at least 1 point";
    }
    if (o.firstPage > o.lastPage) {
        return "Option " + switchText('a', o.firstPage) +
               ": the page range starts after its last page (" + switchText('z', o.lastPage) + ")";
    }
    const PageLayout layout = pageLayoutFor(o);
    const bool noWidth = layout.cellsPerLine < 1;
    const bool noHeight = layout.linesPerPage < 1;
    if (!noWidth && !noHeight) {
        return "";
    }
    // The margins across the text run left to right on the page, or top to bottom once the
    // page is turned (landscape, or two-up on portrait paper).
    const PrintOptions defaults;
    PrintOptions withDefaultMargins = o;
    const bool widthFromSides = noWidth != layout.rotate;
    std::string margin;
    if (widthFromSides) {
        withDefaultMargins.leftMargin = defaults.leftMargin;
        withDefaultMargins.rightMargin = defaults.rightMargin;
        margin = blamedMargin('L', o.leftMargin, 'R', o.rightMargin);
    } else {
        withDefaultMargins.topMargin = defaults.topMargin;
        withDefaultMargins.bottomMargin = defaults.bottomMargin;
        margin = blamedMargin('T', o.topMargin, 'B', o.bottomMargin);
    }
    const PageLayout fixed = pageLayoutFor(withDefaultMargins);
    const bool marginsToBlame = noWidth ? fixed.cellsPerLine >= 1 : fixed.linesPerPage >= 1;
    const std::string paper = std::string(" on ") + layout.paper.name + " paper";
    if (marginsToBlame) {
        return "Option " + margin + ": the margins leave no room for text" + paper;
    }
    if (noHeight && o.lineHeight != 0.0f) {
        return "Option " + switchText('H', o.lineHeight) +
               ": the line height leaves no room for a line" + paper;
    }
    return "Option " + switchText('s', o.fontSize) + ": the font size leaves no room for " +
           (noWidth ? "a character" : "a line") + paper;
}
