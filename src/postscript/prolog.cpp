// The prolog of procedures the PostScript page bodies use, with the layout's lengths.

#include "postscript/glyph_catalogue.h"
#include "postscript/ps_number.h"
#include "postscript/ps_writer.h"

// Optional procedures depend on layout_ and switches_, so page bodies must be made with the same
// settings. Procedure names are looked up at run time, so newPage may name rotatePage before its
// definition.
void PostScriptWriter::writeProlog() {
    const PageLayout& o = layout_;
    OutStream& s = out_;
    s.puts("/fontSize ");
    s.putInt(o.fontSize);
    s.puts(" def/dy ");
    putNumber(s, o.lineHeight);
    s.puts(" def/xMin ");
    putNumber(s, o.xMin);
    s.puts(" def/yMin ");
    putNumber(s, o.yMin);
    s.puts("\ndef/xMax ");
    putNumber(s, o.xMax);
    s.puts(" def/yMax ");
    putNumber(s, o.yMax);
    s.puts(" def");
    // def computes each value at once, so fontSize, dy and yMax must come first. With yMax 780,
    // fontSize 10 and dy 11, yHeader is 770, yTopLine 768 and yTop 757; without headers yTop is
    // 770.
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
    // Scaling precedes the turn, so rotatePage moves by halved units.
    if (o.twoUp) {
        s.puts(" .5 .5 scale");
    }
    if (o.rotate) {
        s.puts(" rotatePage");
    }
    s.puts("}bind\ndef");
    s.puts("/out{xMin y moveto show/y y dy sub def}bind def\n");
    if (switches_) {
        // Lines with font switches (see PostScriptWriter::beginLine).
        s.puts("/B{xMin y moveto}bind def/E{show/y y dy sub def}bind def");
        // Font 0 counts too, hence <=. Sn shows the pending string before switching to font n; Fn
        // only switches.
        for (int font = 0; font <= catalogueFontCount(); ++font) {
            s.puts(font % 4 == 0 ? "\n/S" : "/S");
            s.putInt(font);
            s.puts("{show Q");
            s.putInt(font);
            s.puts(" setfont}def/F");
            s.putInt(font);
            s.puts("{Q");
            s.putInt(font);
            s.puts(" setfont}def");
        }
        s.put('\n');
    }
    // The fill is opaque, so the bar must be drawn before the text it lies behind.
    s.puts("/dropFactor ");
    putNumber(s, o.dropFactor);
    s.puts(" def/grayBar{gsave xMin y dropFactor sub translate newpath 0 0 moveto xMax 0 "
           "lineto xMax ");
    putNumber(s, o.lineHeight);
    s.puts(" lineto 0 ");
    putNumber(s, o.lineHeight);
    s.puts(" lineto closepath .8 setgray fill grestore}def");
    if (!o.lineNumbers) {
        s.puts("/blank{/y y dy sub def}bind def\n");
    }
    // header takes three strings, the right one on top, then left, then center. width keeps the
    // string under its width, so with xMax 560 a text 80 wide starts at 480.
    if (o.headers) {
        s.puts("/center{width 2 div xCenter exch sub}bind def"
               "/drawLine{dup xMin exch moveto\nxMax exch lineto stroke}bind def"
               "/footer{yBotLine drawLine center yMin moveto\nshow}bind def"
               "/header{right yHeader moveto show xMin yHeader moveto show\n"
               "center yHeader moveto show yTopLine drawLine}bind def"
               "/right{width xMax exch\nsub}bind def"
               "/width{dup stringwidth pop}bind def\n");
    }
    // Puts (x, y) at (yMin + yMax - y, x): with 20 and 590, y 590 lands at 20.
    if (o.rotate) {
        s.puts("/rotatePage{0 0 moveto ");
        putNumber(s, storedLength(double(o.yMin) + double(o.yMax)));
        s.puts(" 0 translate 90 rotate}bind def\n");
    }
    // After the turn x runs where y ran, so the shift changes axis.
    if (o.twoUp) {
        s.puts("/shiftPage{");
        if (o.rotate) {
            putNumber(s, o.sheetHeight);
            s.puts(" 0");
        } else {
            s.puts("0 ");
            putNumber(s, o.sheetHeight);
        }
        s.puts(" translate}bind def\n");
    }
    s.puts("%%EndProlog\n");
}
