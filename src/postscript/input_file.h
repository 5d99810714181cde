#pragma once
// One input of the document being read: its reader, the name and date its header shows, and
// how its bytes are read (code page or Unicode text, decided from its first bytes).

#include "support/text_decoder.h"
#include "support/text_input.h"

#include <optional>
#include <string>

struct InputFile {
    TextInput in;
    std::string path;   // as named; standard input is "stdin"
    std::string header; // the name the header shows (see shownName)
    char dateText[40] = "";
    char timeText[40] = "";
    int openError = 0;
    bool readOnce = false; // not a regular file: its first block cannot be read again
    TextEncoding encoding = TextEncoding::CodePage;
    const char32_t* charset = nullptr; // ByteCharset: the characters of its bytes
    // The first block holds a NUL byte and is not UTF-16 text: a binary file, most likely.
    bool looksBinary = false;
    std::optional<TextDecoder> decoder;

    // Opens the input ("-" is standard input, dated by the run; others by their modification
    // time, local time). A failure is kept in openError.
    void open(const char* name);
    // Reads the first block (kept for the reading) and decides the encoding; the byte-order
    // mark is not printed. A regular file whose first block is all ASCII is judged by the
    // block from its first other byte on, read ahead and then read again from the start.
    // Also tells whether the first block looks binary; the encoding stays code page for the
    // codepage setting.
    void examine(EncodingSetting setting);
    // Sets up the reading for a document of the code page: Unicode text through the code
    // page's table (with extraGlyphs, the glyph catalogue's too); with extraGlyphs, code-page
    // bytes with their control codes as byte 0, since those bytes switch fonts.
    // With latinFont (another font, re-encoded for Unicode input) Unicode text and the
    // header name go through latinTable instead.
    void startReading(int codePage, bool extraGlyphs, bool latinFont = false);
};
