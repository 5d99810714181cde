/*
 * Turns pages of text into PDF content operators and writes the objects that make a document of
 * the sheets. beginDocument comes first and reserves the catalog, page tree and information
 * objects, which are written only in finishDocument, when the sheets and the shown characters are
 * known. In between, each beginPage is closed by endPage, with the lines shown one below the
 * other; slot_ counts those lines and font_ follows the switch bytes in the text. Operators go to
 * the queue's buffer, flushContent ends a stream there, and endSheet writes a page object that
 * names the streams by number.
 */
#include "postscript/pdf_writer.h"

#include "postscript/overstrike.h"
#include "postscript/pdf_font_widths.h"

#include "support/build_info.h"
#include "support/text_decoder.h"

#include <cstring>
#include <ctime>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The character of the UTF-8 sequence at s (n bytes readable) and its length, or the byte
// itself as a character with length 1 where no valid sequence starts.
char32_t nextCharacter(const unsigned char* s, size_t n, size_t& len) {
    const unsigned char b = s[0];
    len = b < 0x80             ? 1
          : (b & 0xE0) == 0xC0 ? 2
          : (b & 0xF0) == 0xE0 ? 3
          : (b & 0xF8) == 0xF0 ? 4
                               : 0;
    constexpr char32_t kLeading[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = len != 0 && len <= n;
    char32_t c = valid ? b & kLeading[len] : 0;
    for (size_t k = 1; valid && k < len; ++k) {
        valid = (s[k] & 0xC0) == 0x80;
        c = (c << 6) | (s[k] & 0x3F);
    }
    // An overlong form (C0 80 for zero), a surrogate or a value past the last character is refused
    // as well. The length is then 1, so the caller's loop always moves on, and a lone E9 becomes
    // U+00E9.
    if (!valid || c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        len = 1;
        return b;
    }
    return c;
}

// The text as a PDF text string: UTF-16BE with its byte-order mark, from UTF-8 where the
// bytes are UTF-8, any other byte taken as the character of its value.
void putTextString(PdfContent& out, const std::string& text) {
    std::vector<unsigned char> utf16 = {0xFE, 0xFF};
    auto addUnit = [&utf16](char32_t unit) {
        utf16.push_back(static_cast<unsigned char>(unit >> 8));
        utf16.push_back(static_cast<unsigned char>(unit & 0xFF));
    };
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0, len = 0; i < text.size(); i += len) {
        const char32_t c = nextCharacter(s + i, text.size() - i, len);
        if (c > 0xFFFF) {
            // U+1F600 leaves F600 after the subtraction: its upper ten bits, 3D, give D83D and its
            // lower ten, 200, give DE00.
            addUnit(0xD800 + ((c - 0x10000) >> 10));
            addUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            addUnit(c);
        }
    }
    out.putHexString(utf16.data(), utf16.size());
}

// A 64-bit FNV-1a hash of the bytes, continuing from h.
uint64_t hashed(uint64_t h, const void* data, size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ bytes[i]) * 0x100000001B3ull;
    }
    return h;
}

} // namespace

PdfWriter::PdfWriter(OutStream& out, const PageLayout& layout)
    : DocumentWriter(out, layout), sink_(out), content_(streams_.content()) {}

void PdfWriter::beginDocument(const DocumentSettings& settings) {
    // Four bytes above 127 in a comment tell programs that move files that this one is binary.
    sink_.puts("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    catalog_ = sink_.reserve();
    pageTree_ = sink_.reserve();
    info_ = sink_.reserve();
    fontName_.assign(settings.fontName, settings.fontNameLength);
    title_ = settings.title;
    switches_ = settings.fontSwitches();
    if (settings.glyphFont()) {
        glyphFonts_ =
            std::make_unique<PdfGlyphFonts>(settings.codePage, settings.unicodeGlyphs, switches_);
    }
    latinFont_ = !settings.glyphFont() && settings.unicodeGlyphs;
    if (!settings.glyphFont()) {
        widths_ = standardFontWidths(settings.fontName, settings.fontNameLength, latinFont_);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC. The sign is taken off before the division into hours
    // and minutes: -12600 gives -210 minutes and the text "-03'30'".
    const long offset = local.tm_gmtoff / 60;
    const long minutes = offset < 0 ? -offset : offset;
    std::snprintf(date_, sizeof date_, "D:%04d%02d%02d%02d%02d%02d%c%02ld'%02ld'",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

double PdfWriter::textWidth(const char* text, size_t n) const {
    if (widths_ == nullptr) {
        return textWidth(n);
    }
    double thousandths = 0;
    for (size_t i = 0; i < n; ++i) {
        thousandths += widths_[static_cast<unsigned char>(text[i])];
    }
    return thousandths / 1000 * layout_.fontSize;
}

// Expects an open string and takes the bytes as codes of one font: unlike showText it does not act
// on font switches.
void PdfWriter::showPlain(const char* text, size_t n, int font) {
    if (glyphFonts_) {
        glyphFonts_->markShown(font, text, n);
    }
    content_.putStringBody(text, n);
}

void PdfWriter::selectFont(int font) {
    content_.puts("/F");
    if (font != 0) {
        content_.putInt(font);
    }
    content_.put(' ');
    content_.putInt(layout_.fontSize);
    content_.puts(" Tf");
}

// Called with a string open and leaves one open, also after a switch: "ab", a switch to font 2 and
// "cd" at size 10 come out as "ab)Tj/F2 10 Tf(cd". font_ keeps the choice for the calls that
// follow.
void PdfWriter::showText(const char* text, size_t n) {
    if (!switches_) {
        showPlain(text, n);
        return;
    }
    const char* end = text + n;
    while (text < end) {
        const char* stop = text;
        while (stop < end && !isFontSwitch(static_cast<unsigned char>(*stop))) {
            ++stop;
        }
        glyphFonts_->markShown(font_, text, static_cast<size_t>(stop - text));
        content_.putStringBody(text, static_cast<size_t>(stop - text));
        if (stop == end) {
            return;
        }
        font_ = static_cast<unsigned char>(*stop) - kFontSwitch;
        content_.puts(")Tj");
        selectFont(font_);
        content_.put('(');
        text = stop + 1;
    }
}

void PdfWriter::placeText(float x, float y, const char* text, size_t n, int font) {
    content_.puts("1 0 0 1 ");
    content_.putNumbers({x, y});
    content_.puts(" Tm(");
    showPlain(text, n, font);
    content_.puts(")Tj\n");
}

// A path may not be built inside a text object, so callers write ET before this.
void PdfWriter::rule(float y) {
    content_.putNumbers({layout_.xMin, y});
    content_.puts(" m ");
    content_.putNumbers({layout_.xMax, y});
    content_.puts(" l S\n");
}

void PdfWriter::beginPage(const PagePlace& place, const PageHeader* header) {
    const PageLayout& l = layout_;
    if (place.startsSheet()) {
        content_.puts("q\n");
        if (l.twoUp) {
            content_.puts(".5 0 0 .5 0 0 cm\n");
        }
        if (l.rotate) {
            // Turns the page by a quarter: (x, y) goes to (yMin + yMax - y, x), so lines run up
            // the sheet, and the /Rotate 90 of the page tree sets them upright for the reader.
            content_.puts("0 1 -1 0 ");
            content_.putNumber(storedLength(double(l.yMin) + double(l.yMax)));
            content_.puts(" 0 cm\n");
        }
    }
    if (place.part == PagePlace::Part::FirstHalf) {
        // An inner state, so that the shift and the clipping of the first half end with it and do
        // not reach the second.
        content_.puts("q\n");
        if (!l.rotate) {
            content_.puts("1 0 0 1 0 ");
            content_.putNumber(l.sheetHeight);
            content_.puts(" cm\n");
        }
    }
    content_.putNumbers(
        {l.xMin, l.yMin, double(l.xMax) - double(l.xMin), double(l.yMax) - double(l.yMin)});
    content_.puts(" re W n\n");
    content_.puts("BT/F ");
    content_.putInt(l.fontSize);
    content_.puts(" Tf\n");
    if (header != nullptr) {
        // The time at the right, the date at the left, the name centred, then the rule.
        const size_t timeLen = std::strlen(header->time);
        const size_t leadLen = std::strlen(header->lead);
        placeText(storedLength(double(l.xMax) - textWidth(header->time, timeLen)), l.yHeader,
                  header->time, timeLen);
        placeText(l.xMin, l.yHeader, header->date, std::strlen(header->date));
        const double nameWidth =
            textWidth(header->lead, leadLen) + textWidth(header->name, header->nameLength);
        content_.puts("1 0 0 1 ");
        content_.putNumbers({storedLength(double(l.xCenter) - nameWidth / 2), l.yHeader});
        content_.puts(" Tm(");
        showPlain(header->lead, leadLen);
        showPlain(header->name, header->nameLength);
        content_.puts(")Tj\nET\n");
        rule(l.yTopLine);
        // The new text object forgets the positions set by Tm, so the Td below counts from the
        // origin again.
        content_.puts("BT\n");
    }
    font_ = place.font;
    if (font_ != 0) {
        selectFont(font_);
        content_.put('\n');
    }
    content_.putNumber(l.lineHeight);
    content_.puts(" TL ");
    // One line too high on purpose: each line starts with T*, which moves down first. With yTop
    // 700 and a line height of 10 the position is 710 and the first line lands on 700.
    content_.putNumbers({l.xMin, double(l.yTop) + double(l.lineHeight)});
    content_.puts(" Td\n");
    slot_ = 0;
}

void PdfWriter::grayBar() {
    const PageLayout& l = layout_;
    const double y = double(l.yTop) - double(slot_) * double(l.lineHeight);
    // A rectangle cannot be drawn inside a text object. q and Q keep the gray off the text, while
    // font and leading outlast ET; only the position must be set again, one line above for the T*
    // to come.
    content_.puts("ET q .8 g ");
    content_.putNumbers({l.xMin, y - double(l.dropFactor), l.xMax, l.lineHeight});
    content_.puts(" re f Q BT ");
    content_.putNumbers({l.xMin, y + double(l.lineHeight)});
    content_.puts(" Td\n");
}

// Every line is "T*(text)Tj", so a line given in parts (beginLine, lineText, endLine) is the
// same bytes as one given whole. A stream ends after a line once it holds kContentPiece
// bytes, and inside a line only past kLineSplit (a line of megabytes): a line short enough to
// be given whole never reaches that inside, so both ways end their streams alike.
void PdfWriter::line(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n) {
    beginLine(prefix, prefixLen);
    lineText(text, n);
    endLine();
}

// marks runs parallel to text, one entry for each byte. Characters are shown one by one while x
// keeps the left edge of the current cell, and the underlines collected on the way are drawn after
// the line.
void PdfWriter::markedLine(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n,
                           const unsigned char* marks) {
    const PageLayout& l = layout_;
    const double size = l.fontSize;
    const double y = double(l.yTop) - double(slot_) * double(l.lineHeight);
    content_.puts("T*(");
    showText(prefix, prefixLen);
    double x = double(l.xMin) + textWidth(prefixLen);
    std::vector<std::pair<double, double>> rules; // the underlined runs' ends
    double ruleFrom = -1;
    for (uint32_t i = 0; i < n; ++i) {
        // A switch takes no cell, so x stays and an open underline runs on across it. It must not
        // reach the bold case either, where showText would put a Tj inside the array.
        if (switches_ && isFontSwitch(static_cast<unsigned char>(text[i]))) {
            showText(text + i, 1);
            continue;
        }
        const unsigned char m = marks[i];
        // With cells 6 wide, the first at 40, marks on characters 2 to 4 (counted from 0) give a
        // rule from 52 to 70.
        if ((m & kMarkUnderline) != 0 && ruleFrom < 0) {
            ruleFrom = x;
        } else if ((m & kMarkUnderline) == 0 && ruleFrom >= 0) {
            rules.emplace_back(ruleFrom, x);
            ruleFrom = -1;
        }
        if ((m & kMarkBold) != 0) {
            // Back a cell less the offset after the first strike, then back the offset.
            content_.puts(")Tj[(");
            showText(text + i, 1);
            // In thousandths of the font size, with a cell of 600: 600 - 550 puts the second
            // strike at 50, and 50 + 600 - 50 ends at 600, so the next character stays in its
            // column.
            content_.puts(")550(");
            showText(text + i, 1);
            content_.puts(")50]TJ(");
        } else {
            showText(text + i, 1);
        }
        x += textWidth(1);
    }
    if (ruleFrom >= 0) {
        rules.emplace_back(ruleFrom, x);
    }
    content_.puts(")Tj\n");
    ++slot_;
    if (!rules.empty()) {
        // Paths are drawn outside the text object; the next line goes on below this one.
        content_.puts("ET q ");
        content_.putNumber(storedLength(0.06 * size));
        content_.puts(" w");
        const double ruleY = y - 0.15 * size;
        for (const auto& [from, to] : rules) {
            content_.put(' ');
            content_.putNumbers({storedLength(from), storedLength(ruleY)});
            content_.puts(" m ");
            content_.putNumbers({storedLength(to), storedLength(ruleY)});
            content_.puts(" l");
        }
        content_.puts(" S Q BT ");
        // At y itself, not a line above as in grayBar, because this line is already shown and the
        // next T* goes on from it.
        content_.putNumbers({l.xMin, y});
        content_.puts(" Td\n");
    }
    if (streams_.streamSize() > kContentPiece) {
        flushContent();
    }
}

void PdfWriter::blankLine() {
    content_.puts("T*\n");
    // Counted like a shown line, or the gray bars and underlines that follow would sit a line too
    // high.
    ++slot_;
}

void PdfWriter::beginLine(const char* prefix, uint32_t prefixLen) {
    content_.puts("T*(");
    showText(prefix, prefixLen);
}

void PdfWriter::lineText(const char* text, size_t n) {
    while (n > 0) {
        const size_t part = n < kContentPiece ? n : kContentPiece;
        showText(text, part);
        text += part;
        n -= part;
        // The streams of a page may be divided only between tokens, so the string is closed first
        // and opened again in the next; the text object stays open across them.
        if (streams_.streamSize() > kLineSplit) {
            // The text goes on in the next stream, where the last one left it.
            content_.puts(")Tj\n");
            flushContent();
            content_.put('(');
        }
    }
}

void PdfWriter::endLine() {
    content_.puts(")Tj\n");
    ++slot_;
    if (streams_.streamSize() > kContentPiece) {
        flushContent();
    }
}

void PdfWriter::endPage(const PagePlace& place, bool footer, bool sheetEnds) {
    const PageLayout& l = layout_;
    content_.puts("ET\n");
    if (footer) {
        char text[32];
        const int n = std::snprintf(text, sizeof text, "- %d -", static_cast<int>(place.page));
        // In the font the page's text ended in, as the PostScript footer is shown.
        rule(l.yBotLine);
        content_.puts("BT");
        selectFont(font_);
        content_.put('\n');
        placeText(storedLength(double(l.xCenter) - textWidth(text, size_t(n)) / 2), l.yMin, text,
                  size_t(n), font_);
        content_.puts("ET\n");
    }
    // Closes the inner state of a first half, or the sheet's own state for any other page. A first
    // half that ends its sheet needs the second Q below as well.
    content_.puts("Q\n");
    if (place.part != PagePlace::Part::FirstHalf) {
        endSheet();
    } else if (sheetEnds) {
        content_.puts("Q\n");
        endSheet();
    } else if (l.rotate) {
        // The rotated first half stayed at the origin, so the move is made here for the second;
        // unrotated, the first half moved itself inside its own state.
        content_.puts("1 0 0 1 ");
        content_.putNumber(l.sheetHeight);
        content_.puts(" 0 cm\n");
    }
}

void PdfWriter::flushContent() {
    // The number is all the page object needs; the stream itself may be written much later.
    const uint32_t stream = sink_.reserve();
    streams_.endStream(stream);
    sheetContents_.push_back(stream);
}

void PdfWriter::endSheet() {
    // Done first, because ending a stream may write an older batch to the sink, which must not
    // land in the middle of the page object.
    flushContent();
    const uint32_t page = sink_.reserve();
    sink_.beginObject(page);
    sink_.puts("<</Type/Page/Parent ");
    sink_.putInt(pageTree_);
    sink_.puts(" 0 R/Contents");
    if (sheetContents_.size() == 1) {
        sink_.put(' ');
        sink_.putInt(sheetContents_[0]);
        sink_.puts(" 0 R>>");
    } else {
        sink_.put('[');
        for (const uint32_t stream : sheetContents_) {
            sink_.putInt(stream);
            sink_.puts(" 0 R ");
        }
        sink_.puts("]>>");
    }
    sink_.endObject();
    sheetContents_.clear();
    pages_.push_back(page);
}

void PdfWriter::finishDocument(int32_t /*sheets*/) {
    if (pages_.empty()) {
        // Nothing was printed (empty files): one blank page, as a PDF of no pages is one
        // that readers refuse.
        endSheet();
    }
    streams_.drain();
    std::string fonts;
    if (glyphFonts_) {
        fonts = glyphFonts_->write(sink_);
    } else {
        const uint32_t font = sink_.reserve();
        writeNamedFont(sink_, font, fontName_.data(), fontName_.size(), latinFont_);
        fonts = "/F " + std::to_string(font) + " 0 R";
    }
    const PageLayout& l = layout_;
    sink_.beginObject(pageTree_);
    sink_.puts("<</Type/Pages/Count ");
    sink_.putInt(static_cast<long long>(pages_.size()));
    // Paper size, fonts and rotation stand once in the tree, and the pages inherit them.
    sink_.puts("/MediaBox[0 0 ");
    sink_.putInt(l.paper.width);
    sink_.put(' ');
    sink_.putInt(l.paper.height);
    sink_.puts("]/Resources<</Font<<");
    sink_.puts(fonts);
    sink_.puts(">>>>");
    if (l.rotate) {
        sink_.puts("/Rotate 90");
    }
    sink_.puts("/Kids[");
    size_t i = 0;
    for (const uint32_t page : pages_) {
        sink_.putInt(page);
        sink_.puts(++i % 10 == 0 ? " 0 R\n" : " 0 R ");
    }
    sink_.puts("]>>");
    sink_.endObject();
    PdfContent text;
    text.puts("<</Type/Catalog/Pages ");
    text.putInt(pageTree_);
    text.puts(" 0 R>>");
    sink_.valueObject(catalog_, std::string_view(text.data(), text.size()));
    text.clear();
    text.puts("<</Title");
    putTextString(text, title_);
    text.puts("/Producer(Quillet v" QUILLET_VERSION ")/CreationDate(");
    text.puts(date_);
    text.puts(")>>");
    sink_.valueObject(info_, std::string_view(text.data(), text.size()));

    // The document's identifier: a hash of what makes this document differ from another.
    uint64_t h = 0xCBF29CE484222325ull;
    h = hashed(h, date_, std::strlen(date_));
    h = hashed(h, title_.data(), title_.size());
    const uint64_t size = sink_.offset();
    h = hashed(h, &size, sizeof size);
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    h = hashed(h, &clock, sizeof clock);
    const pid_t pid = ::getpid();
    // A second value of 64 bits for the other half of the 16 bytes, made by going on from h with
    // the process number.
    const uint64_t h2 = hashed(h, &pid, sizeof pid);
    unsigned char id[16];
    for (int k = 0; k < 8; ++k) {
        id[k] = static_cast<unsigned char>(h >> (8 * k));
        id[8 + k] = static_cast<unsigned char>(h2 >> (8 * k));
    }
    text.clear();
    text.puts("/Root ");
    text.putInt(catalog_);
    text.puts(" 0 R/Info ");
    text.putInt(info_);
    text.puts(" 0 R/ID[");
    text.putHexString(id, sizeof id);
    // The two strings are the permanent identifier and that of the file's current state, which are
    // the same in a new document.
    text.putHexString(id, sizeof id);
    text.puts("]");
    sink_.finish(std::string_view(text.data(), text.size()));
}
