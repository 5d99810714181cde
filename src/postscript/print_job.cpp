/*
 * Carries one document from its options to a PDF or PostScript writer. The constructors fix the
 * layout and the output first, as the writer is built on both. Inputs are examined before the
 * document begins, because the settings handed to the writer then say whether Unicode glyphs are
 * needed.
 */
#include "postscript/print_job.h"

#include "postscript/input_file.h"
#include "postscript/pdf_writer.h"
#include "postscript/ps_writer.h"
#include "support/file_names.h"

PrintJob::PrintJob(const PrintOptions& options, const DocumentContext& context)
    : options_(&options), context_(context), layout_(pageLayoutFor(options)) {
    // When this fails writer_ stays null, so beginDocument must not be called.
    if (!output_.open(options.outputName.c_str(), context.jobTitle)) {
        openFailed_ = true;
        return;
    }
    makeWriter();
}

PrintJob::PrintJob(const PrintOptions& options, OutStream& out, const DocumentContext& context)
    : options_(&options), context_(context), layout_(pageLayoutFor(options)) {
    output_.attach(out, options.outputName.c_str());
    makeWriter();
}

void PrintJob::makeWriter() {
    const char* name = options_->outputName.c_str();
    // A printer name gets PostScript even with the pdf option set.
    if (!isPrinterName(name) && (options_->pdf != 0 || isPdfName(name))) {
        writer_ = std::make_unique<PdfWriter>(out(), layout_);
    } else {
        writer_ = std::make_unique<PostScriptWriter>(out(), layout_);
    }
}

// Defined here because deleting the examined_ inputs needs the complete InputFile.
PrintJob::~PrintJob() = default;

void PrintJob::examineInputs(OwningPtrArray<DynString>& files) {
    const EncodingSetting setting = context_.encoding;
    if (setting == EncodingSetting::CodePage) {
        return;
    }
    for (const DynString* name : files) {
        std::unique_ptr<InputFile> file(new InputFile);
        file->open(name->c_str());
        file->examine(setting);
        unicodeGlyphs_ = unicodeGlyphs_ || file->encoding != TextEncoding::CodePage;
        // Only a read-once input is kept, since its first block could not be read again; the
        // others go at the end of the round.
        if (file->readOnce && file->openError == 0) {
            examined_.push_back(std::move(file));
        }
    }
}

std::unique_ptr<InputFile> PrintJob::takeExamined(const char* path) {
    const std::string name = shownInputName(path);
    for (auto it = examined_.begin(); it != examined_.end(); ++it) {
        if ((*it)->path == name) {
            // Taken out before erase, which would destroy the file with its entry.
            std::unique_ptr<InputFile> file = std::move(*it);
            examined_.erase(it);
            return file;
        }
    }
    return nullptr;
}

void PrintJob::beginDocument() {
    DocumentSettings settings;
    settings.fontName = options_->fontName.c_str();
    settings.fontNameLength = options_->fontName.length();
    settings.codePage = context_.codePage;
    settings.unicodeGlyphs = unicodeGlyphs_;
    settings.paperSizeBlock = context_.paperSizeBlock;
    settings.title = context_.jobTitle;
    pages_.fontSwitching = settings.fontSwitches();
    writer_->beginDocument(settings);
}

void PrintJob::finishDocument() {
    writer_->finishDocument(pages_.pagesOut);
}
