#pragma once
// Helpers for the document tests: build a PrintJob on a string stream from options set in
// the test, print real fixture files, capture the progress, pin file dates.

#include "options/print_options.h"
#include "postscript/print_job.h"
#include "testsupport/run_program.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace doctest {

// A progress stream for a job (DocumentContext::progress), read back as text.
class ProgressCapture {
  public:
    ProgressCapture() : stream_(::open_memstream(&data_, &size_)) {}
    ~ProgressCapture() {
        std::fclose(stream_);
        std::free(data_);
    }
    ProgressCapture(const ProgressCapture&) = delete;
    ProgressCapture& operator=(const ProgressCapture&) = delete;

    FILE* stream() const { return stream_; }
    // Everything shown so far.
    std::string text() {
        std::fflush(stream_);
        return std::string(data_, size_);
    }

  private:
    char* data_ = nullptr;
    size_t size_ = 0;
    FILE* stream_;
};

// Local time is UTC in these tests, so file dates print the same everywhere.
inline void useUtc() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

// Sets a file's modification time to the given UTC date and time.
inline void setFileTime(const std::string& path, int year, int month, int day, int hour,
                        int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    utimbuf times{};
    times.actime = times.modtime = ::timegm(&t);
    ::utime(path.c_str(), &times);
}

// Gives a file the golden fixtures' modification time (3/7/95 9:05, UTC).
inline void pinFileTime(const std::string& path) {
    setFileTime(path, 1995, 3, 7, 9, 5);
}

// Options with a font without the glyph font, so document texts stay short; tests that need
// the default font set it back.
inline PrintOptions plainOptions() {
    PrintOptions o;
    o.fontName.assign("Courier");
    o.outputName.assign("test-document");
    return o;
}

// The document for the given files: beginDocument, printFile each, finishDocument.
struct PrintedDocument {
    std::string text;    // the whole document
    std::string console; // the console progress
    int32_t sheets = 0;
    bool allRead = true;
};

// With terminal, the progress is shown as on a terminal (DocumentContext::progressInPlace);
// the rest of the context as given.
inline PrintedDocument printDocumentText(PrintOptions options,
                                         const std::vector<std::string>& files,
                                         bool terminal = false, DocumentContext context = {}) {
    StringOutStream out;
    PrintedDocument doc;
    ProgressCapture progress;
    context.progress = progress.stream();
    context.progressInPlace = terminal;
    PrintJob job(options, out, context);
    job.beginDocument();
    for (const auto& f : files) {
        doc.allRead = job.printFile(f.c_str()) && doc.allRead;
    }
    job.finishDocument();
    doc.sheets = job.pagesOut();
    doc.text = out.str();
    doc.console = progress.text();
    return doc;
}

// The document with its creation date taken out: two documents printed a moment apart may
// fall into different minutes.
inline std::string withoutCreationDate(std::string doc) {
    const size_t at = doc.find("%%CreationDate: ");
    if (at != std::string::npos) {
        doc.erase(at, doc.find('\n', at) - at);
    }
    return doc;
}

// The page bodies of a document: everything after "%%EndSetup\n" up to "%%Trailer".
inline std::string pagesOf(const std::string& doc) {
    size_t start = doc.find("%%EndSetup\n");
    size_t end = doc.find("%%Trailer\n");
    if (start == std::string::npos || end == std::string::npos) {
        return "<no document structure>";
    }
    start += 11;
    return doc.substr(start, end - start);
}

// The prolog procedures: from "/fontSize " to the end of "%%EndProlog\n".
inline std::string prologOf(const std::string& doc) {
    size_t start = doc.find("/fontSize ");
    size_t end = doc.find("%%EndProlog\n");
    if (start == std::string::npos || end == std::string::npos) {
        return "<no prolog>";
    }
    return doc.substr(start, end + 12 - start);
}

} // namespace doctest
