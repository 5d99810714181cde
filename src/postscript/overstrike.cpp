#include "postscript/overstrike.h"

#include "support/text_decoder.h"

#include <cstring>
#include <string>

namespace {

// One column of the struck line: its byte, the font it prints in (bytes 128 to 255 only)
// and its marks.
struct Cell {
    unsigned char byte = ' ';
    unsigned char font = 0;
    unsigned char marks = 0;
};

// A character struck over the column's: the marks a line printer's double strike gives.
void strike(Cell& cell, unsigned char byte, unsigned char font) {
    const bool same = cell.byte == byte && (byte < 128 || cell.font == font);
    if (same) {
        cell.marks |= kMarkBold; // "X\bX", and "_\b_" a bold underscore
    } else if (byte == '_') {
        cell.marks |= kMarkUnderline; // "X\b_"
    } else if (cell.byte == '_') {
        cell.byte = byte; // "_\bX"
        cell.font = font;
        cell.marks |= kMarkUnderline;
    } else {
        // Over a blank, or another character: the last one struck is what shows.
        cell.byte = byte;
        cell.font = font;
    }
}

} // namespace

bool hasBackspace(const char* text, size_t n, bool decoded) {
    // Every line is asked: a search for the byte 8 first, which most lines do not hold.
    const char* end = text + n;
    for (const char* p = text;
         (p = static_cast<const char*>(std::memchr(p, kBackspace, size_t(end - p)))) != nullptr;
         ++p) {
        if (!decoded || (p > text && p[-1] == kDecodedBackspace[0])) {
            return true;
        }
    }
    return false;
}

void resolveOverstrike(DynString& line, std::vector<unsigned char>& marks, bool decoded,
                       bool switches, int tabSize, unsigned char font) {
    std::vector<Cell> cells;
    size_t at = 0; // the column the next character strikes
    const uint32_t tab = tabWidth(tabSize);
    const unsigned char startFont = font;
    const auto* p = reinterpret_cast<const unsigned char*>(line.c_str());
    const unsigned char* end = p + line.length();
    while (p < end) {
        const unsigned char b = *p++;
        if (decoded ? b == static_cast<unsigned char>(kDecodedBackspace[0]) && p < end &&
                          *p == static_cast<unsigned char>(kDecodedBackspace[1])
                    : b == kBackspace) {
            p += decoded ? 1 : 0;
            at -= at > 0 ? 1 : 0;
            continue;
        }
        if (switches && isFontSwitch(b)) {
            font = static_cast<unsigned char>(b - kFontSwitch);
            continue;
        }
        if (b == '\t') {
            // To the next tab stop; blanks only where the line had no column yet.
            at += tab - at % tab;
            if (cells.size() < at) {
                cells.resize(at);
            }
            continue;
        }
        if (at < cells.size()) {
            strike(cells[at], b, font);
        } else {
            cells.resize(at);
            cells.push_back(Cell{b, font, 0});
        }
        ++at;
    }
    std::string out;
    out.reserve(cells.size() + cells.size() / 8);
    marks.clear();
    unsigned char shown = startFont;
    for (const Cell& cell : cells) {
        if (switches && cell.byte >= 128 && cell.font != shown) {
            out.push_back(static_cast<char>(kFontSwitch + cell.font));
            marks.push_back(0);
            shown = cell.font;
        }
        out.push_back(static_cast<char>(cell.byte));
        marks.push_back(cell.marks);
    }
    // The text after this line goes on in the font the decoder last chose.
    if (switches && shown != font) {
        out.push_back(static_cast<char>(kFontSwitch + font));
        marks.push_back(0);
    }
    line.assign(out.data(), static_cast<uint32_t>(out.size()));
}
