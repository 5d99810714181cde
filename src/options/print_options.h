#pragma once
// PrintOptions: every setting of one run, with the built-in defaults. The option objects
// write into it; the print job only reads it (what it computes from it is its PageLayout).
//
// Flags hold 0 or 1; integers are 16-bit settings (values read from words are clamped to
// -32768..32767); lengths are single-precision floats (points for lineHeight, inches for
// the margins); the three letter fields hold only the letters listed beside them.

#include "support/dyn_string.h"

#include <cstdint>
#include <vector>

// One run of pages, first to last (from 1); last is kOpenEnd for "to the end of the file".
struct PageRun {
    static constexpr int32_t kOpenEnd = INT32_MAX;
    int32_t first = 1;
    int32_t last = kOpenEnd;
};

// The pages of each file a print server's job asks for (page-ranges, page-set), as given:
// runs in any order, overlapping or not; empty asks for every page. Parity keeps only the
// odd ('o') or even ('e') pages of them, sheets in two-up; 0 keeps all. Within the range
// -a to -z.
struct PageList {
    std::vector<PageRun> runs;
    char parity = 0;
    bool empty() const { return runs.empty() && parity == 0; }
};

struct PrintOptions {
    uint8_t headers = 0;           // h: headers and footers
    uint8_t lineNumbers = 0;       // n: line numbers
    uint8_t headersAndNumbers = 0; // b: both
    uint8_t landscape = 0;         // r: rotate to landscape
    uint8_t twoUp = 0;             // 2: two logical pages per sheet
    uint8_t showHelp = 0;          // ?: usage text instead of printing
    uint8_t wordWrap = 0;          // W: wrap lines at 80 characters
    DynString fontName{"Quillet"}; // F
    int16_t fontSize = 10;         // s: points
    float lineHeight = 0.0f;       // H: points; 0 derives it from the font size
    float leftMargin = 0.75f;      // L: inches
    float rightMargin = 0.75f;     // R
    float topMargin = 0.45f;       // T
    float bottomMargin = 0.45f;    // B
    int16_t tabSize = 8;           // t: columns per tab stop
    DynString outputName{"PRN"};   // o: file, "-" (standard output) or PRN (the spooler)
    int16_t firstPage = 1;         // a
    int16_t lastPage = 999;        // z
    PageList pageList;             // the print server's page list (texttoquillet only)
    char paperSize = 'l';          // p: l letter, g legal, a A4
    char paperTray = 'a';          // i: a automatic, 1 tray one, 2 tray two
    char pageBreaks = 'n';         // P: n normal, i ignore form feeds, f only on form feeds
    int16_t grayBarLines = 0;      // G: lines per gray bar; 0 means none
    // Set by words only (not on the options screen):
    uint8_t quiet = 0;        // q, --quiet: no banner and no page counter
    uint8_t pdf = 0;          // --pdf: a PDF to any output but PRN (a name *.pdf is one too)
    uint8_t showLongHelp = 0; // --help: the usage text and the long switches
    DynString encoding{""};   // --encoding: as QUILLET_ENCODING names it; empty: the variable
    int16_t codePage = 0;     // --code-page: as QUILLET_CODEPAGE; 0: the variable
};
