/*
 * Writes the frame of a PostScript document around its pages: header comments, an optional glyph
 * font, prolog, setup and trailer. Both constructors end in computeGeometry, which fills the paper
 * and page limits the later writers read, unless the output failed to open. examineInputs has to
 * run before beginDocument, which writes the glyph font with unicodeGlyphs_ already decided. It
 * also keeps read-once inputs in examined_, from which takeExamined hands them out. The sheet
 * count is known only at the end, so the header defers it to finishDocument.
 */
#include "postscript/print_job.h"

#include "postscript/glyph_font.h"
#include "postscript/input_file.h"
#include "postscript/ps_string.h"
#include "support/build_info.h"
#include "support/file_names.h"

#include <cstring>
#include <ctime>

PaperSpec paperFor(char paperSize, char paperTray) {
    PaperSpec paper;
    switch (paperSize) {
    case 'g':
        paper = {"Legal", 612, 1008, "legaltray"};
        break;
    case 'a':
        paper = {"A4", 595, 842, "a4tray"};
        break;
    default:
        paper = {"Letter", 612, 792, "lettertray"};
        break;
    }
    // Replaces only the tray code: size 'a' with tray '2' stays A4, 595 by 842, but runs "2
    // setpapertray".
    if (paperTray == '1') {
        paper.trayCode = "1 setpapertray";
    } else if (paperTray == '2') {
        paper.trayCode = "2 setpapertray";
    }
    return paper;
}

PrintJob::PrintJob(PrintOptions& options, const DocumentContext& context)
    : options_(&options), context_(context) {
    if (!output_.open(options.outputName.c_str(), context.jobTitle)) {
        openFailed_ = true;
        // Geometry is skipped, so options stay unadjusted and paper_ keeps its null strings: check
        // openFailed() before beginDocument.
        return;
    }
    computeGeometry();
}

PrintJob::PrintJob(PrintOptions& options, OutStream& out, const DocumentContext& context)
    : options_(&options), context_(context) {
    output_.attach(out, options.outputName.c_str());
    computeGeometry();
}

PrintJob::~PrintJob() = default;

void PrintJob::examineInputs(OwningPtrArray<DynString>& files) {
    const EncodingSetting setting = context_.encoding;
    // Other fonts have no glyphs in the control slots: their inputs are read as they are.
    if (setting == EncodingSetting::CodePage || !options_->fontName.equals("Quillet")) {
        return;
    }
    for (const DynString* name : files) {
        std::unique_ptr<InputFile> file(new InputFile);
        file->open(name->c_str());
        file->examine(setting);
        // One Unicode input is enough, but the loop goes on because later read-once inputs must
        // still be kept.
        unicodeGlyphs_ = unicodeGlyphs_ || file->encoding != TextEncoding::CodePage;
        if (file->readOnce && file->openError == 0) {
            examined_.push_back(std::move(file));
        }
    }
}

std::unique_ptr<InputFile> PrintJob::takeExamined(const char* path) {
    // Entries are matched by shown name, so "-" is looked up as "stdin".
    const std::string name = shownInputName(path);
    for (auto it = examined_.begin(); it != examined_.end(); ++it) {
        if ((*it)->path == name) {
            std::unique_ptr<InputFile> file = std::move(*it);
            // Removing the entry means each kept input is handed out once; the iterator is not
            // used again after this.
            examined_.erase(it);
            return file;
        }
    }
    return nullptr;
}

void PrintJob::beginDocument() {
    writeHeaderComments();
    if (options_->fontName.equals("Quillet")) {
        writeGlyphFont(out(), context_.codePage, unicodeGlyphs_);
    }
    // Must precede the setup, whose scalefont line uses the fontSize defined here.
    writeProlog();
    writeSetup();
}

void PrintJob::writeHeaderComments() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64];
    std::snprintf(date, sizeof date, "%d/%d/%d %d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    OutStream& o = out();
    o.puts("%!PS-Adobe-2.0\n%%Creator: Quillet v" QUILLET_VERSION "\n%%CreationDate: ");
    o.puts(date);
    o.puts("\n%%Pages: (atend)\n%%DocumentFonts: ");
    o.write(options_->fontName.c_str(), options_->fontName.length());
    o.puts("\n%%BoundingBox: 0 0 ");
    o.putInt(paper_.width);
    o.put(' ');
    o.putInt(paper_.height);
    o.puts("\n%%DocumentPaperSizes: ");
    o.puts(paper_.name);
    o.puts("\n%%EndComments\n");
}

namespace {

// True when every byte of the font name can stand in a PostScript literal name (/Name):
// printable ASCII other than the delimiters and the comment sign.
bool isPlainName(const DynString& name) {
    for (uint32_t i = 0; i < name.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Bytes from 128 up fail the upper bound, so an accented name takes the string form in
        // writeSetup.
        if (c <= ' ' || c > '~' || std::strchr("()<>[]{}/%", c) != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

void PrintJob::writeSetup() {
    OutStream& o = out();
    const DynString& font = options_->fontName;
    o.puts("%%BeginSetup\n");
    if (isPlainName(font)) {
        o.put('/');
        o.write(font.c_str(), font.length());
    } else {
        // A name typed with blanks or delimiters ("Times Roman") would break the document
        // as /Name: it is written as a string and made a name by the interpreter.
        o.put('(');
        // Escapes parentheses, backslashes and control bytes: A(b is written as (A\(b)cvn.
        writeNameStringBody(o, font.c_str(), font.length());
        o.puts(")cvn");
    }
    // The leading blank ends the literal name; without it /Courier would run into findfont.
    o.puts(" findfont fontSize scalefont setfont\n");
    if (context_.paperSizeBlock) {
        o.puts("%%BeginPaperSize: ");
        o.puts(paper_.name);
        o.puts("\nstatusdict begin ");
        o.puts(paper_.trayCode);
        o.puts(" end\n%%EndPaperSize\n");
    }
    o.puts("%%EndSetup\n");
}

void PrintJob::finishDocument() {
    OutStream& o = out();
    o.puts("%%Trailer\n%%Pages: ");
    // Correct only after the last page is written, since pagesOut grows as sheets are printed.
    o.putInt(pages_.pagesOut);
    o.put('\n');
}
