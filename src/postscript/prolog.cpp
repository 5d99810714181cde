// Page geometry and the prolog of procedures the page bodies use.
//
// Lengths are 32-bit floats; every product and sum is formed in double and each stored
// result is rounded to float once, when it is stored.

#include "postscript/print_job.h"
#include "postscript/ps_number.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

float raisedMargin(float margin) {
    return margin < 0.25f ? 0.25f : margin;
}

// Rounds a length formed in double to the float it is stored as. A result beyond the float
// range (margins or heights of 1e38 inches) is held at the largest float rather than turned
// into infinity, which has no PostScript number form.
float stored(double value) {
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

int16_t toSetting(int32_t value) {
    return static_cast<int16_t>(value > INT16_MAX   ? INT16_MAX
                                : value < INT16_MIN ? INT16_MIN
                                                    : value);
}

} // namespace

void PrintJob::computeGeometry() {
    PrintOptions& o = *options_;
    paper_ = paperFor(o.paperSize, o.paperTray);
    pages_.pagesOut = 0;
    if (o.headersAndNumbers) {
        o.headers = 1;
        o.lineNumbers = 1;
    }
    pages_.rotate = (o.landscape != 0) != (o.twoUp != 0);
    // A font scaled to nothing cannot be shown (PostScript stops with undefinedresult):
    // a size below 1 point is raised to 1, as margins are raised to their minimum.
    if (o.fontSize < 1) {
        o.fontSize = 1;
    }
    o.leftMargin = raisedMargin(o.leftMargin);
    o.rightMargin = raisedMargin(o.rightMargin);
    o.topMargin = raisedMargin(o.topMargin);
    o.bottomMargin = raisedMargin(o.bottomMargin);
    double width = paper_.width;
    double height = paper_.height;
    pages_.firstPage = o.firstPage;
    pages_.lastPage = o.lastPage;
    if (o.twoUp) {
        // Each half of a sheet is drawn at half scale on twice the paper width.
        o.leftMargin = stored(2.0 * o.leftMargin);
        o.rightMargin = stored(2.0 * o.rightMargin);
        o.topMargin = stored(2.0 * o.topMargin);
        o.bottomMargin = stored(2.0 * o.bottomMargin);
        width *= 2;
        sheetHeight_ = stored(height);
        // Whole sheets: start on an odd page, end on an even one.
        if (pages_.firstPage % 2 == 0) {
            --pages_.firstPage;
        }
        if (pages_.lastPage % 2 != 0) {
            ++pages_.lastPage;
        }
        o.firstPage = toSetting(pages_.firstPage);
        o.lastPage = toSetting(pages_.lastPage);
    }
    xMin_ = stored(double(o.leftMargin) * 72);
    xMax_ = stored(width - double(o.rightMargin) * 72);
    yMin_ = stored(double(o.bottomMargin) * 72);
    yMax_ = stored(height - double(o.topMargin) * 72);
    if (pages_.rotate) {
        std::swap(xMin_, yMin_);
        std::swap(xMax_, yMax_);
    }
    if (o.lineHeight == 0.0f) {
        o.lineHeight = stored(double(o.fontSize) + 1);
    }
    auto avail = stored(double(yMax_) - double(yMin_));
    if (o.headers) {
        avail = stored(double(avail) - 2.0 * double(o.lineHeight));
    }
    // Truncated toward zero; a quotient beyond the 32-bit range (a tiny line height) is
    // limited to it, and one that is not a number (no height at all) counts as no room.
    double lines = std::trunc(double(avail) / double(o.lineHeight));
    if (std::isnan(lines)) {
        pages_.linesPerPage = 0;
    } else if (lines > INT32_MAX) {
        pages_.linesPerPage = INT32_MAX;
    } else if (lines < INT32_MIN) {
        pages_.linesPerPage = INT32_MIN;
    } else {
        pages_.linesPerPage = static_cast<int32_t>(lines);
    }
    dropFactor_ = stored(double(o.lineHeight) * 0.28125 + 0.40625);
    // Cells of 0.6 x font size (the advance of Courier and of the glyph font) that fit the
    // text width: width / (0.6 f) formed as 5 width / (3 f), exact where it is a whole
    // number. A width that is not a number (no room) counts as no cell.
    const double cells = std::floor(5 * (double(xMax_) - double(xMin_)) / (3 * double(o.fontSize)));
    constexpr double kManyCells = 1e18;
    pages_.cellsPerLine = !(cells > 0)         ? 0
                          : cells > kManyCells ? uint64_t(kManyCells)
                                               : uint64_t(cells);
    pages_.wrapWidth = pages_.cellsPerLine >= kMaxWrapWidth ? kMaxWrapWidth
                       : pages_.cellsPerLine >= 1 ? static_cast<uint32_t>(pages_.cellsPerLine)
                                                  : 1;
}

void PrintJob::writeProlog() {
    const PrintOptions& o = *options_;
    OutStream& s = out();
    s.puts("/fontSize ");
    s.putInt(o.fontSize);
    s.puts(" def/dy ");
    putNumber(s, o.lineHeight);
    s.puts(" def/xMin ");
    putNumber(s, xMin_);
    s.puts(" def/yMin ");
    putNumber(s, yMin_);
    s.puts("\ndef/xMax ");
    putNumber(s, xMax_);
    s.puts(" def/yMax ");
    putNumber(s, yMax_);
    s.puts(" def");
    if (o.headers) {
        s.puts("/xCenter xMax xMin sub 2 div xMin\nadd def/yHeader yMax fontSize sub def"
               "/yTopLine yHeader 2 sub def/yTop\nyTopLine dy sub def"
               "/yBotLine yMin fontSize add 1 sub def\n");
    } else {
        s.puts("/yTop yMax fontSize sub def\n");
    }
    s.puts("/clipArea{newpath xMin yMin moveto xMin yMax lineto xMax yMax lineto xMax\n"
           "yMin lineto closepath clip newpath}bind def");
    s.puts("/endPage{cleanSlate restore\nshowpage}bind def");
    s.puts("/newPage{/cleanSlate save def");
    if (o.twoUp) {
        s.puts(" .5 .5 scale");
    }
    if (pages_.rotate) {
        s.puts(" rotatePage");
    }
    s.puts("}bind\ndef");
    s.puts("/out{xMin y moveto show/y y dy sub def}bind def\n");
    s.puts("/dropFactor ");
    putNumber(s, dropFactor_);
    s.puts(" def/grayBar{gsave xMin y dropFactor sub translate newpath 0 0 moveto xMax 0 "
           "lineto xMax ");
    putNumber(s, o.lineHeight);
    s.puts(" lineto 0 ");
    putNumber(s, o.lineHeight);
    s.puts(" lineto closepath .8 setgray fill grestore}def");
    if (!o.lineNumbers) {
        s.puts("/blank{/y y dy sub def}bind def\n");
    }
    if (o.headers) {
        s.puts("/center{width 2 div xCenter exch sub}bind def"
               "/drawLine{dup xMin exch moveto\nxMax exch lineto stroke}bind def"
               "/footer{yBotLine drawLine center yMin moveto\nshow}bind def"
               "/header{right yHeader moveto show xMin yHeader moveto show\n"
               "center yHeader moveto show yTopLine drawLine}bind def"
               "/right{width xMax exch\nsub}bind def"
               "/width{dup stringwidth pop}bind def\n");
    }
    if (pages_.rotate) {
        s.puts("/rotatePage{0 0 moveto ");
        putNumber(s, stored(double(yMin_) + double(yMax_)));
        s.puts(" 0 translate 90 rotate}bind def\n");
    }
    if (o.twoUp) {
        s.puts("/shiftPage{");
        if (pages_.rotate) {
            putNumber(s, sheetHeight_);
            s.puts(" 0");
        } else {
            s.puts("0 ");
            putNumber(s, sheetHeight_);
        }
        s.puts(" translate}bind def\n");
    }
    s.puts("%%EndProlog\n");
}
