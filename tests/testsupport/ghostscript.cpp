/*
 * Runs Ghostscript and the poppler tools as child processes and turns what they print or write
 * into values that tests can compare. To check a document, one gs run takes the document and then
 * a small check program, so the check sees the stacks as the document left them. Rendering and
 * text extraction mostly write into a TempDir local to the call and load the results before it
 * goes out of scope. A tool's non-zero exit status reaches the caller through the return value: an
 * empty list, the status itself or a marker string.
 */
#include "testsupport/ghostscript.h"

#include "testsupport/run_program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

// The leading newline puts the mark on its own line even when the document's last print did not
// end one. Each print consumes its own string before count runs, so count sees only what the
// document left. "QUILLET-CHECK 2 4" means two leftover operands and four dictionaries on the
// stack.
const char kCheckProgram[] =
    "(\\nQUILLET-CHECK ) print count =only ( ) print countdictstack =only (\\n) print flush\n";

// Callers append their options first and the files last, because gs handles its arguments from
// left to right: a -r or -sOutputFile after the document would come too late for it.
std::vector<std::string> gsCommand(const std::string& device) {
    return {
        "/usr/bin/env",      "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device,
        "-sPAPERSIZE=letter"};
}

ProgramResult run(std::vector<std::string> args) {
    ProgramSpec spec;
    spec.args = std::move(args);
    return runProgram(spec);
}

// Reads "QUILLET-CHECK <operands> <depth>" from gs's output.
void parseCheckLine(const std::string& out, int& operands, int& depth) {
    // The last match counts, so a document that prints the same words itself does not hide the
    // real check line. Without a match both numbers keep the caller's values, which are -1 for
    // "not reached".
    size_t at = out.rfind("QUILLET-CHECK ");
    if (at == std::string::npos) {
        return;
    }
    // 14 is the length of the mark with its space, so "QUILLET-CHECK 0 3" leaves "0 3" to read:
    // operands 0, depth 3.
    std::istringstream line(out.substr(at + 14));
    line >> operands >> depth;
}

// Runs the check file alone, as an empty document, and keeps the depth for the rest of the
// process. A run without a check line leaves -1, so the next call tries again.
int emptyDocumentDepth(const std::string& checkPath) {
    static int depth = -1;
    if (depth < 0) {
        auto args = gsCommand("nullpage");
        args.push_back(checkPath);
        int operands = -1;
        parseCheckLine(run(args).out, operands, depth);
    }
    return depth;
}

// Decodes in one pass and never looks again at what it has produced: "&amp;lt;" becomes "&lt;",
// not "<".
std::string unescapeXml(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        size_t end = s.find(';', i);
        std::string entity = s.substr(i + 1, end - i - 1);
        if (entity == "amp") {
            out += '&';
        } else if (entity == "lt") {
            out += '<';
        } else if (entity == "gt") {
            out += '>';
        } else if (entity == "quot") {
            out += '"';
        } else if (entity == "apos") {
            out += '\'';
        } else {
            // Entities other than these five stay as written, so "&#233;" comes out unchanged.
            out += "&" + entity + ";";
        }
        i = end;
    }
    return out;
}

// The 2 skips the equals sign and the opening quote, and atof stops at the closing one:
// xMin="72.5" gives 72.5. A missing attribute gives 0.
double attribute(const std::string& tag, const std::string& name) {
    size_t at = tag.find(name + "=\"");
    return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + name.size() + 2);
}

bool readPgm(const std::string& path, GrayPage& page) {
    std::ifstream in(path, std::ios::binary);
    // The header is "P5", width, height and the maximum value, separated by white space;
    // Ghostscript also puts a "# ..." comment line after the magic number.
    auto skipComments = [&in] {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
    };
    std::string magic;
    int maxValue = 0;
    in >> magic;
    skipComments();
    in >> page.width;
    skipComments();
    in >> page.height;
    skipComments();
    in >> maxValue;
    // Exactly one white-space byte separates the header from the raster. Skipping more would eat
    // pixels whose gray value happens to be a white-space code, such as 32 or 10.
    in.get();
    if (magic != "P5" || maxValue != 255 || page.width <= 0 || page.height <= 0) {
        return false;
    }
    // Widened before multiplying, so the product is not computed in int.
    page.pixels.resize(static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
    in.read(reinterpret_cast<char*>(page.pixels.data()),
            static_cast<std::streamsize>(page.pixels.size()));
    // A raster shorter than width times height sets the stream's fail bit, so a truncated file
    // counts as unreadable.
    return static_cast<bool>(in);
}

} // namespace

GsResult interpretDocument(const std::string& docPath, const std::vector<std::string>& before) {
    TempDir dir;
    std::string checkPath = dir.write("check.ps", kCheckProgram);
    auto args = gsCommand("nullpage");
    // All files run in one gs session in this order: definitions from `before` are in force for
    // the document, and the check comes last.
    args.insert(args.end(), before.begin(), before.end());
    args.push_back(docPath);
    args.push_back(checkPath);
    ProgramResult r = run(args);
    GsResult result;
    result.status = r.status;
    result.out = r.out;
    result.err = r.err;
    parseCheckLine(r.out, result.operands, result.dictDepth);
    // The reference run does not include the `before` files, so a dictionary that one of them
    // leaves open shows up as a difference in depth.
    result.startDepth = emptyDocumentDepth(checkPath);
    return result;
}

std::string documentProblems(const std::string& docPath, const std::vector<std::string>& before) {
    GsResult r = interpretDocument(docPath, before);
    std::ostringstream problems;
    if (r.status != 0) {
        problems << "gs exit status " << r.status << "; ";
    }
    if (r.out.find("Error:") != std::string::npos || r.err.find("Error:") != std::string::npos) {
        problems << "gs reported an error; ";
    }
    if (r.operands != 0) {
        problems << "operand stack holds " << r.operands << "; ";
    }
    // The second test matters when neither run printed a check line: both depths are then -1 and
    // would pass as equal.
    if (r.dictDepth != r.startDepth || r.startDepth < 0) {
        problems << "dictionary depth " << r.dictDepth << ", expected " << r.startDepth << "; ";
    }
    if (problems.tellp() == 0) {
        return "";
    }
    std::string out = r.out.size() > 2000 ? r.out.substr(r.out.size() - 2000) : r.out;
    problems << "\n--- gs stdout (tail):\n" << out << "\n--- gs stderr:\n" << r.err;
    return problems.str();
}

std::vector<GrayPage> renderGray(const std::string& docPath, int dpi) {
    TempDir dir;
    auto args = gsCommand("pgmraw");
    args.push_back("-r" + std::to_string(dpi));
    args.push_back("-sOutputFile=" + dir.file("page-%05d.pgm"));
    args.push_back(docPath);
    std::vector<GrayPage> pages;
    if (run(args).status != 0) {
        return pages;
    }
    // gs numbers its files from 1 (page-00001.pgm), so the list ends at the first number without a
    // readable file.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%05d.pgm", n);
        GrayPage page;
        if (!std::filesystem::exists(dir.file(name)) || !readPgm(dir.file(name), page)) {
            break;
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<GrayPage> renderPdfGray(const std::string& pdfPath, int dpi) {
    TempDir dir;
    std::vector<GrayPage> pages;
    if (run({"/usr/bin/env", "pdftoppm", "-gray", "-aa", "no", "-aaVector", "no", "-r",
             std::to_string(dpi), pdfPath, dir.file("page")})
            .status != 0) {
        return pages;
    }
    // pdftoppm numbers the pages with as many digits as the last page number has.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().string());
    }
    // Directory entries come in no set order. Shorter names go first, so page-9 would precede
    // page-10 even without leading zeros.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const std::string& name : names) {
        GrayPage page;
        if (!readPgm(name, page)) {
            // One unreadable page drops them all, so that an index in the list always matches the
            // page number.
            return {};
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

int renderPng(const std::string& docPath, int dpi, const std::string& outputPattern) {
    auto args = gsCommand("pnggray");
    args.push_back("-r" + std::to_string(dpi));
    args.push_back("-sOutputFile=" + outputPattern);
    args.push_back(docPath);
    return run(args).status;
}

std::vector<TextWord> textWords(const std::string& docPath) {
    TempDir dir;
    std::vector<TextWord> words;
    std::string pdf = dir.file("doc.pdf");
    std::string html = dir.file("doc.html");
    if (run({"/usr/bin/env", "ps2pdf", "-sPAPERSIZE=letter", docPath, pdf}).status != 0 ||
        run({"/usr/bin/env", "pdftotext", "-bbox", pdf, html}).status != 0) {
        return words;
    }
    std::string text = readFile(html);
    int page = 0;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        size_t close = text.find('>', at);
        if (close == std::string::npos) {
            break;
        }
        std::string tag = text.substr(at, close - at + 1);
        // Tests for a prefix: "</page>" does not match, so the counter rises once per page, before
        // that page's words, and the first page is 1.
        if (tag.rfind("<page", 0) == 0) {
            ++page;
        } else if (tag.rfind("<word", 0) == 0) {
            size_t end = text.find("</word>", close);
            TextWord w;
            w.page = page;
            w.text = unescapeXml(text.substr(close + 1, end - close - 1));
            w.xMin = attribute(tag, "xMin");
            w.yMin = attribute(tag, "yMin");
            w.xMax = attribute(tag, "xMax");
            w.yMax = attribute(tag, "yMax");
            words.push_back(std::move(w));
            close = end;
        }
        at = close + 1;
    }
    return words;
}

std::string pdfText(const std::string& docPath) {
    TempDir dir;
    std::string pdf = dir.file("doc.pdf");
    std::string txt = dir.file("doc.txt");
    if (run({"/usr/bin/env", "ps2pdf", "-sPAPERSIZE=letter", docPath, pdf}).status != 0 ||
        run({"/usr/bin/env", "pdftotext", "-enc", "UTF-8", pdf, txt}).status != 0) {
        return "(failed)";
    }
    std::string text = readFile(txt);
    // Form feeds go first, because they would hide the newlines before them from the loop below:
    // "a\n\n\f" becomes "a\n\n" and then "a\n".
    text.erase(std::remove(text.begin(), text.end(), '\f'), text.end());
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0) {
        text.pop_back(); // the blank line pdftotext puts before each page end
    }
    return text;
}

std::vector<std::string> courierGlyphNames(const std::string& list) {
    std::istringstream in(
        readFile(std::string(QUILLET_SOURCE_DIR) + "/tools/glyph_names/" + list + ".txt"));
    std::vector<std::string> names;
    for (std::string name; in >> name;) {
        names.push_back(name);
    }
    return names;
}

std::string withCourierOf(const std::string& doc, const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += "/" + name + " ";
    }
    // Copies each listed glyph that Ghostscript's Courier knows into newCS and skips the others;
    // .notdef is added because a font must have it. The font dictionary is then copied without
    // FID, which definefont sets itself, and registered as Courier with newCS as its CharStrings.
    const std::string prologue =
        "/oldCS/Courier findfont/CharStrings get def/newCS 600 dict def[" + list +
        "/.notdef]{dup oldCS exch known{dup oldCS exch get newCS 3 1 roll put}{pop}ifelse}"
        "forall/Courier findfont dup length dict begin{1 index/FID ne{def}{pop pop}ifelse}"
        "forall/CharStrings newCS def currentdict end/Courier exch definefont pop\n";
    // The first line stays in front because it is the document's "%!" header. Without a newline,
    // npos + 1 wraps to 0 and the prologue goes before everything.
    const size_t firstLine = doc.find('\n') + 1;
    return doc.substr(0, firstLine) + prologue + doc.substr(firstLine);
}

} // namespace testsupport
