#include "postscript/ps_writer.h"

#include "postscript/glyph_catalogue.h"
#include "postscript/glyph_font.h"
#include "postscript/overstrike.h"
#include "postscript/ps_number.h"
#include "postscript/ps_string.h"
#include "postscript/unicode_map.h"
#include "support/build_info.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

namespace {

// True when every byte of the font name can stand in a PostScript literal name (/Name):
// printable ASCII other than the delimiters and the comment sign.
bool isPlainName(const char* name, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c <= ' ' || c > '~' || std::strchr("()<>[]{}/%", c) != nullptr) {
            return false;
        }
    }
    return true;
}

constexpr char kShow[] = "out\n";

// After the font on the stack: a copy of it named QuilletLatin whose codes 128 to 255 are
// kLatinGlyphNames and whose 39 and 96 are the straight quote and the grave (not the
// typographic quotes of the standard encoding), left on the stack for findfont.
void writeLatinEncoding(OutStream& o) {
    o.puts(" findfont dup length dict begin{1 index/FID ne{def}{pop pop}ifelse}forall\n"
           "/Encoding StandardEncoding 256 array copy dup 39/quotesingle put dup 96/grave put\n"
           "dup 128[");
    for (size_t i = 0; i < std::size(kLatinGlyphNames); ++i) {
        o.put('/');
        o.puts(kLatinGlyphNames[i]);
        if (i % 8 == 7 && i + 1 < std::size(kLatinGlyphNames)) {
            o.put('\n');
        }
    }
    o.puts("]putinterval def\ncurrentdict end/QuilletLatin exch definefont pop/QuilletLatin");
}

} // namespace

void PostScriptWriter::beginDocument(const DocumentSettings& settings) {
    writeHeaderComments(settings);
    switches_ = settings.fontSwitches();
    if (settings.glyphFont()) {
        writeGlyphFont(out_, settings.codePage, settings.unicodeGlyphs);
        if (switches_) {
            writeCatalogueFonts(out_);
        }
    }
    writeProlog();
    writeSetup(settings);
}

void PostScriptWriter::writeHeaderComments(const DocumentSettings& settings) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64];
    std::snprintf(date, sizeof date, "%d/%d/%d %d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    OutStream& o = out_;
    o.puts("%!PS-Adobe-2.0\n%%Creator: Quillet v" QUILLET_VERSION "\n%%CreationDate: ");
    o.puts(date);
    o.puts("\n%%Pages: (atend)\n%%DocumentFonts: ");
    o.write(settings.fontName, settings.fontNameLength);
    o.puts("\n%%BoundingBox: 0 0 ");
    o.putInt(layout_.paper.width);
    o.put(' ');
    o.putInt(layout_.paper.height);
    o.puts("\n%%DocumentPaperSizes: ");
    o.puts(layout_.paper.name);
    o.puts("\n%%EndComments\n");
}

void PostScriptWriter::writeSetup(const DocumentSettings& settings) {
    OutStream& o = out_;
    o.puts("%%BeginSetup\n");
    if (isPlainName(settings.fontName, settings.fontNameLength)) {
        o.put('/');
        o.write(settings.fontName, settings.fontNameLength);
    } else {
        // A name typed with blanks or delimiters ("Times Roman") would break the document
        // as /Name: it is written as a string and made a name by the interpreter.
        o.put('(');
        writeNameStringBody(o, settings.fontName, settings.fontNameLength);
        o.puts(")cvn");
    }
    if (!settings.glyphFont() && settings.unicodeGlyphs) {
        writeLatinEncoding(o);
    }
    if (switches_) {
        // Every font scaled once: Q0 is the glyph font, Q1 ... the catalogue's.
        o.puts(" findfont fontSize scalefont/Q0 exch def");
        for (int n = 1; n <= catalogueFontCount(); ++n) {
            o.puts(n % 3 == 1 ? "\n/" : "/");
            o.puts(catalogueFontName(n).c_str());
            o.puts(" findfont fontSize scalefont/Q");
            o.putInt(n);
            o.puts(" exch def");
        }
        o.puts(" Q0 setfont\n");
    } else {
        o.puts(" findfont fontSize scalefont setfont\n");
    }
    if (settings.paperSizeBlock) {
        o.puts("%%BeginPaperSize: ");
        o.puts(layout_.paper.name);
        o.puts("\nstatusdict begin ");
        o.puts(layout_.paper.trayCode);
        o.puts(" end\n%%EndPaperSize\n");
    }
    o.puts("%%EndSetup\n");
}

void PostScriptWriter::finishDocument(int32_t sheets) {
    out_.puts("%%Trailer\n%%Pages: ");
    out_.putInt(sheets);
    out_.put('\n');
}

void PostScriptWriter::beginPage(const PagePlace& place, const PageHeader* header) {
    if (place.startsSheet()) {
        out_.puts("%%Page: ");
        out_.putInt(place.page);
        out_.put(' ');
        out_.putInt(place.sheet);
        out_.puts("\nnewPage ");
    }
    if (place.part == PagePlace::Part::FirstHalf) {
        out_.puts("gsave ");
        if (!layout_.rotate) {
            out_.puts("shiftPage ");
        }
    }
    out_.puts("clipArea");
    if (header != nullptr) {
        out_.put('(');
        out_.puts(header->lead);
        writeNameStringBody(out_, header->name, header->nameLength);
        out_.put(')');
        for (const char* text : {header->date, header->time}) {
            out_.put('(');
            writeNameStringBody(out_, text, std::strlen(text));
            out_.put(')');
        }
        out_.puts("header");
    }
    out_.puts("/y yTop def\n");
    font_ = place.font;
    if (font_ != 0) {
        out_.put('F');
        out_.put(static_cast<char>('0' + font_));
        out_.put('\n');
    }
}

void PostScriptWriter::grayBar() {
    out_.puts(" grayBar\n");
}

void PostScriptWriter::blankLine() {
    out_.puts("blank\n");
}

// A line with font switches: at its first switch B moves to the line's start (the string
// before it stays on the stack), S<f> shows a string and switches to font f, F<f> only
// switches, E shows the last string and moves down a line. A line without switches is the
// plain (text)out, so a long line written in parts is the same bytes as when it is whole:
// whether a line switches fonts is known only at its first switch.
void PostScriptWriter::beginLine(const char* prefix, uint32_t prefixLen) {
    out_.put('(');
    lineOpen_ = true;
    lineMoved_ = false;
    writeStringBody(out_, prefix, prefixLen);
}

void PostScriptWriter::lineText(const char* text, size_t n) {
    if (switches_) {
        writeSwitchedText(text, n);
    } else {
        writeStringBody(out_, text, n);
    }
}

void PostScriptWriter::endLine() {
    if (lineMoved_) {
        out_.puts(lineOpen_ ? ")E\n" : "()E\n");
        return;
    }
    out_.put(')');
    out_.write(kShow, sizeof kShow - 1);
}

void PostScriptWriter::markedLine(const char* prefix, uint32_t prefixLen, const char* text,
                                  uint32_t n, const unsigned char* marks) {
    const double size = layout_.fontSize;
    bool open = false;      // a string is open
    bool underline = false; // an underlined run is open (its start is on the stack)
    const auto closeString = [&] {
        if (open) {
            out_.puts(")show ");
            open = false;
        }
    };
    const auto endUnderline = [&] {
        closeString();
        out_.puts("currentpoint pop 3 1 roll gsave newpath ");
        putNumber(out_, storedLength(0.15 * size));
        out_.puts(" sub moveto currentpoint exch pop lineto ");
        putNumber(out_, storedLength(0.06 * size));
        out_.puts(" setlinewidth stroke grestore\n");
        underline = false;
    };
    out_.puts("xMin y moveto");
    if (prefixLen != 0) {
        out_.put('(');
        writeStringBody(out_, prefix, prefixLen);
        out_.puts(")show");
    }
    out_.put('\n');
    for (uint32_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (switches_ && isFontSwitch(b)) {
            closeString();
            font_ = static_cast<unsigned char>(b - kFontSwitch);
            out_.put('F');
            out_.put(static_cast<char>('0' + font_));
            out_.put(' ');
            continue;
        }
        const unsigned char m = marks[i];
        if ((m & kMarkUnderline) != 0 && !underline) {
            closeString();
            out_.puts("currentpoint ");
            underline = true;
        } else if ((m & kMarkUnderline) == 0 && underline) {
            endUnderline();
        }
        if ((m & kMarkBold) != 0) {
            closeString();
            out_.put('(');
            writeStringBody(out_, text + i, 1);
            out_.puts(")dup show dup stringwidth pop neg ");
            putNumber(out_, storedLength(0.05 * size));
            out_.puts(" add 0 rmoveto show ");
            putNumber(out_, storedLength(-0.05 * size));
            out_.puts(" 0 rmoveto\n");
            continue;
        }
        if (!open) {
            out_.put('(');
            open = true;
        }
        writeStringBody(out_, text + i, 1);
    }
    closeString();
    if (underline) {
        endUnderline();
    }
    out_.puts("/y y dy sub def\n");
}

void PostScriptWriter::writeSwitchedLine(const char* prefix, uint32_t prefixLen, const char* text,
                                         uint32_t n) {
    beginLine(prefix, prefixLen);
    writeSwitchedText(text, n);
    endLine();
}

void PostScriptWriter::writeSwitchedText(const char* text, size_t n) {
    const char* end = text + n;
    while (text < end) {
        const char* stop = findFontSwitch(text, end);
        if (stop != text) {
            if (!lineOpen_) {
                out_.put('(');
                lineOpen_ = true;
            }
            writeStringBody(out_, text, static_cast<size_t>(stop - text));
        }
        if (stop == end) {
            return;
        }
        font_ = static_cast<unsigned char>(static_cast<unsigned char>(*stop) - kFontSwitch);
        // A string is open at the line's first switch: beginLine opened it.
        out_.puts(!lineMoved_ ? ")B S" : lineOpen_ ? ")S" : " F");
        lineMoved_ = true;
        out_.put(static_cast<char>('0' + font_));
        lineOpen_ = false;
        text = stop + 1;
    }
}

void PostScriptWriter::endPage(const PagePlace& place, bool footer, bool sheetEnds) {
    if (footer) {
        out_.puts("(- ");
        out_.putInt(place.page);
        out_.puts(" -)footer\n");
    }
    if (place.part != PagePlace::Part::FirstHalf) {
        out_.puts("endPage\n");
        return;
    }
    out_.puts("grestore\n");
    if (sheetEnds) {
        out_.puts("endPage\n");
    } else if (layout_.rotate) {
        out_.puts("shiftPage\n");
    }
}
