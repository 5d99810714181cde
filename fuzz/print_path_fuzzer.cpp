// The whole printing path on an arbitrary file with arbitrary option words.
//
// Input: byte 0 bit 0 shows the paper-size and tray options, its other bits (when not all
// zero) a line part of 1 to 127 bytes; then up to 12 option words, one per line, ended by an
// empty line (a word not starting with '-' gets one); the rest is the text file, printed
// twice into one document through a real output file. Properties: no crash, status 0, the
// document's "%%Page: " comments carry the ordinals 1, 2, 3 ... with the trailer's
// "%%Pages: " giving their count (a PDF, when --pdf is among the words: every entry of its
// cross-reference table points at the start of its object, the trailer at the table), and
// with a line part (lines longer than it are printed in parts) the document is the same as
// without, but for its creation date (and a PDF's identifier), for
// text without backspaces, which strike over only in lines held whole.

#include "fuzz_common.h"

#include "driver/print_run.h"
#include "options/build_options.h"
#include "options/command_line.h"
#include "options/print_options.h"
#include "postscript/print_job.h"
#include "support/dyn_string.h"
#include "support/ptr_array.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

long parseNumber(const std::string& text, size_t& pos) {
    size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        ++pos;
    }
    if (pos == start || pos - start > 9) {
        return -1;
    }
    return std::strtol(text.c_str() + start, nullptr, 10);
}

void checkPageComments(const std::string& doc) {
    if (doc.rfind("%!PS-Adobe-2.0\n", 0) != 0) {
        fuzz::fail("document does not start with its version comment", doc.substr(0, 200));
    }
    long sheets = 0;
    size_t pos = 0;
    while ((pos = doc.find("\n%%Page: ", pos)) != std::string::npos) {
        pos += 9;
        long label = parseNumber(doc, pos);
        if (label < 1 || pos >= doc.size() || doc[pos] != ' ') {
            fuzz::fail("page comment without a label", doc.substr(pos - 9, 100));
        }
        ++pos;
        long ordinal = parseNumber(doc, pos);
        if (ordinal != ++sheets || pos >= doc.size() || doc[pos] != '\n') {
            fuzz::fail("page comments not numbered 1, 2, 3 ...",
                       "expected " + std::to_string(sheets) + ": " + doc.substr(pos - 20, 100));
        }
    }
    const std::string trailer = "\n%%Trailer\n%%Pages: " + std::to_string(sheets) + "\n";
    if (doc.size() < trailer.size() ||
        doc.compare(doc.size() - trailer.size(), trailer.size(), trailer) != 0) {
        fuzz::fail("trailer does not give the number of page comments",
                   std::to_string(sheets) +
                       " pages; end: " + doc.substr(doc.size() > 100 ? doc.size() - 100 : 0));
    }
}

// A PDF's cross-reference table: the offset after "startxref" is that of "xref", whose
// entries 1 to N each give the offset where "n 0 obj" starts.
void checkPdfStructure(const std::string& doc) {
    if (doc.rfind("%PDF-1.4\n", 0) != 0 || doc.size() < 6 ||
        doc.compare(doc.size() - 6, 6, "%%EOF\n") != 0) {
        fuzz::fail("PDF without its header or end", doc.substr(0, 40));
    }
    const size_t start = doc.rfind("startxref\n");
    size_t pos = start + 10;
    const long xref = start == std::string::npos ? -1 : parseNumber(doc, pos);
    if (xref < 0 || doc.compare(static_cast<size_t>(xref), 7, "xref\n0 ") != 0) {
        fuzz::fail("startxref does not point at the cross-reference table");
    }
    pos = static_cast<size_t>(xref) + 7;
    const long count = parseNumber(doc, pos);
    pos += 1 + 20; // the line end, then entry 0
    for (long n = 1; n < count; ++n, pos += 20) {
        // Ten digits with leading zeros.
        const long offset = std::strtol(doc.substr(pos, 10).c_str(), nullptr, 10);
        const std::string object = std::to_string(n) + " 0 obj\n";
        if (offset < 0 || doc.compare(static_cast<size_t>(offset), object.size(), object) != 0) {
            fuzz::fail("a cross-reference entry does not point at its object",
                       "object " + std::to_string(n));
        }
    }
}

// The document without its "%%CreationDate: " line (the time of the run), or a PDF with
// its creation date and identifier blanked.
std::string withoutCreationDate(std::string doc) {
    for (const char* key : {"/CreationDate(", "/ID["}) {
        const size_t at = doc.find(key);
        if (at != std::string::npos) {
            const size_t end = doc.find_first_of(")]", at);
            doc.replace(at, end - at, end - at, '-');
        }
    }
    const size_t at = doc.find("%%CreationDate: ");
    if (at != std::string::npos) {
        doc.erase(at, doc.find('\n', at) + 1 - at);
    }
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    std::vector<std::string> words;
    std::string text;
    fuzz::splitWords(data + 1, size - 1, 12, words, text);

    PrintOptions options;
    {
        OptionTable table(options, (data[0] & 1) != 0);
        for (std::string& word : words) {
            if (word[0] != '-') {
                word.insert(0, 1, '-');
            }
            if (!applyOption(table.set, word.c_str())) {
                return 0; // the run ends with its message; nothing is printed
            }
        }
    }
    if (options.showHelp || fuzz::looksPacked(text)) {
        return 0;
    }
    const std::string input = fuzz::scratchPath("input.txt");
    const std::string output = fuzz::scratchPath("output.ps");
    fuzz::writeFile(input, text);
    options.outputName.assign(output.c_str());
    OwningPtrArray<DynString> files(2, 8);
    files.append(new DynString(input.c_str()));
    files.append(new DynString(input.c_str()));
    PrintOptions again = options;
    if (printDocument(options, files) != 0) {
        fuzz::fail("printing into a file failed");
    }
    const std::string doc = fuzz::readFile(output);
    if (options.pdf != 0) {
        checkPdfStructure(doc);
    } else {
        checkPageComments(doc);
    }
    // A line with backspaces is struck over only while it is held whole (a line longer than
    // the part prints its bytes as they are): the parts compare only without them.
    if (const uint32_t part = data[0] >> 1; part != 0 && text.find('\b') == std::string::npos) {
        const uint32_t defaultPart = setLinePartSize(part);
        const int status = printDocument(again, files);
        setLinePartSize(defaultPart);
        if (status != 0) {
            fuzz::fail("printing into a file in line parts failed");
        }
        const std::string inParts = fuzz::readFile(output);
        if (withoutCreationDate(inParts) != withoutCreationDate(doc)) {
            fuzz::fail("lines printed in parts change the document",
                       "part " + std::to_string(part));
        }
    }
    return 0;
}
