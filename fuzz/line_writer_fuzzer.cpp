// The line reader with tab expansion and the PostScript string writer on arbitrary bytes.
//
// Input: byte 0 chooses the tab size (-2 to 17, so sizes below 1 are tried) and, from 20 on,
// a line part of 1 to 45 bytes for the document (longer lines go through the page loop in
// parts), byte 1 the line reader's starting capacity (2 to 129), the rest is the text file.
// Properties:
// - the reader, used as the printing loop uses it (a form feed taken by the caller), gives
//   the lines of a straightforward model of the text-mode file, each tab-expanded;
// - every line the printing path writes, read back by a PostScript string decoder, is that
//   expanded line ("blank" for an empty one), in order.

#include "fuzz_common.h"

#include "options/print_options.h"
#include "postscript/print_job.h"
#include "support/blocks.h"
#include "support/dyn_string.h"
#include "support/out_stream.h"
#include "support/text_input.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string expandTabs(const std::string& line, int tabSize) {
    const size_t t = tabSize < 1 ? 1 : static_cast<size_t>(tabSize);
    std::string out;
    for (char c : line) {
        if (c == '\t') {
            do {
                out += ' ';
            } while (out.size() % t != 0);
        } else {
            out += c;
        }
    }
    return out;
}

// The items of the file in reading order: each line expanded, a form feed as "\f" alone
// (an expanded line never holds a form feed).
std::vector<std::string> modelItems(const std::string& text, int tabSize) {
    std::vector<std::string> items;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '\f') {
            items.emplace_back("\f");
            ++pos;
            continue;
        }
        size_t stop = text.find_first_of("\n\f", pos);
        if (stop == std::string::npos) {
            stop = text.size();
        }
        items.push_back(expandTabs(text.substr(pos, stop - pos), tabSize));
        pos = stop < text.size() && text[stop] == '\n' ? stop + 1 : stop;
    }
    return items;
}

std::vector<std::string> readerItems(const std::string& raw, uint32_t capacity, int tabSize) {
    TextInput in;
    // The model is of the bytes as stored: input that begins like compressed data is not
    // unpacked here (the unpacking has tests of its own).
    in.keepPacked();
    in.openMemory(raw.data(), raw.size());
    DynString line(capacity);
    std::vector<std::string> items;
    for (;;) {
        if (in.peek() == '\f') {
            in.get();
            items.emplace_back("\f");
            continue;
        }
        line.readLine(in);
        if (in.failed()) {
            break;
        }
        line.expandTabs(tabSize);
        if (line.length() + 1 > line.capacity()) {
            fuzz::fail("line longer than its buffer");
        }
        items.emplace_back(line.c_str(), line.length());
    }
    return items;
}

// The lines the document shows, in order, read back from its page bodies.
std::vector<std::string> documentLines(const std::string& doc) {
    std::vector<std::string> lines;
    size_t pos = doc.find("%%EndSetup\n");
    if (pos == std::string::npos) {
        fuzz::fail("document without setup", doc.substr(0, 2000));
    }
    pos += 11;
    while (pos < doc.size()) {
        if (doc[pos] == '(') {
            std::string bytes;
            if (!fuzz::decodePsString(doc, pos, bytes) || doc.compare(pos, 4, "out\n") != 0) {
                fuzz::fail("a line string is not followed by out", doc.substr(pos, 200));
            }
            lines.push_back(bytes);
            pos += 4;
            continue;
        }
        size_t eol = doc.find('\n', pos);
        if (eol == std::string::npos) {
            fuzz::fail("document does not end with a line break");
        }
        if (doc.compare(pos, eol - pos, "blank") == 0) {
            lines.emplace_back();
        }
        pos = eol + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int tabSize = data[0] % 20 - 2;
    const uint32_t capacity = 2u + data[1] % 128u;
    const std::string raw(reinterpret_cast<const char*>(data) + 2, size - 2);

    const std::vector<std::string> expected = modelItems(fuzz::textMode(raw), tabSize);
    // Tab expansion in both block widths (the wide one where the processor has it).
    for (bool wide : {false, true}) {
        const BlockWidthScope width(wide);
        const std::vector<std::string> read = readerItems(raw, capacity, tabSize);
        if (read != expected) {
            fuzz::fail("line reader differs from the model",
                       "read:\n" + fuzz::describe(read) + "expected:\n" + fuzz::describe(expected));
        }
    }
    // Nor is the model one of backspace overstrike (tested on its own): such text prints the
    // columns that result.
    if (fuzz::looksPacked(raw) || raw.find('\b') != std::string::npos) {
        return 0;
    }
    // The document in the width the input picks (bit 7 of the capacity byte is free).
    const BlockWidthScope width((data[1] & 0x80) != 0);

    std::vector<std::string> expectedLines;
    for (const std::string& item : expected) {
        if (item != "\f") {
            expectedLines.push_back(item);
        }
    }
    const std::string path = fuzz::scratchPath("input.txt");
    fuzz::writeFile(path, raw);
    PrintOptions options;
    options.fontName.assign("Courier");
    options.tabSize = static_cast<int16_t>(tabSize);
    options.pageBreaks = 'f'; // only form feeds end pages: every line reaches the document
    options.lastPage = INT16_MAX;
    const uint32_t defaultPart =
        setLinePartSize(data[0] < 20 ? 64 * 1024 : 4u * (data[0] / 20u) - 3u);
    StringOutStream out;
    // The model is of code-page bytes: text that looks like UTF-8 is read as bytes too.
    DocumentContext context;
    context.encoding = EncodingSetting::CodePage;
    PrintJob job(options, out, context);
    job.beginDocument();
    if (!job.printFile(path.c_str())) {
        fuzz::fail("printing a readable file failed");
    }
    job.finishDocument();
    setLinePartSize(defaultPart);
    if (!job.close()) {
        fuzz::fail("writing to memory failed");
    }
    const std::vector<std::string> shown = documentLines(out.str());
    if (shown != expectedLines) {
        fuzz::fail(width.wide() ? "document lines differ from the expanded lines (wide blocks)"
                                : "document lines differ from the expanded lines",
                   "shown:\n" + fuzz::describe(shown) + "expected:\n" +
                       fuzz::describe(expectedLines));
    }
    return 0;
}
