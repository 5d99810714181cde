#pragma once
// Helpers for the document tests: build a PrintJob on a string stream from options set in
// the test, print real fixture files, capture the console, pin file dates.

#include "options/print_options.h"
#include "postscript/print_job.h"
#include "support/console.h"
#include "testsupport/run_program.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace doctest {

// Collects what is written to the console (consoleStream()) while it lives: through a file,
// or with terminal, through a pseudo-terminal (raw, so line feeds stay as written).
class ConsoleCapture {
  public:
    explicit ConsoleCapture(bool terminal = false) : stream_(consoleStream()) {
        std::fflush(stream_);
        saved_ = ::dup(::fileno(stream_));
        int target = -1;
        if (terminal) {
            int pane = -1;
            if (::openpty(&master_, &pane, nullptr, nullptr, nullptr) == 0) {
                termios raw{};
                ::tcgetattr(pane, &raw);
                ::cfmakeraw(&raw);
                ::tcsetattr(pane, TCSANOW, &raw);
                target = pane;
            }
        } else {
            file_ = std::tmpfile();
            target = ::fileno(file_);
        }
        ::dup2(target, ::fileno(stream_));
        if (terminal && target >= 0) {
            ::close(target);
        }
    }
    ~ConsoleCapture() { text(); }
    // Everything captured so far; ends the capture.
    std::string text() {
        if (saved_ >= 0) {
            std::fflush(stream_);
            ::dup2(saved_, ::fileno(stream_));
            ::close(saved_);
            saved_ = -1;
            if (file_ != nullptr) {
                std::rewind(file_);
                int c;
                while ((c = std::fgetc(file_)) != EOF) {
                    captured_ += static_cast<char>(c);
                }
                std::fclose(file_);
            } else if (master_ >= 0) {
                // With the terminal's last descriptor closed, reading ends after its data.
                char buf[4096];
                ssize_t n;
                while ((n = ::read(master_, buf, sizeof buf)) > 0) {
                    captured_.append(buf, static_cast<size_t>(n));
                }
                ::close(master_);
            }
        }
        return captured_;
    }

  private:
    FILE* stream_;
    FILE* file_ = nullptr;
    int master_ = -1;
    int saved_ = -1;
    std::string captured_;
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

// Options with the console kept on standard output and a font without the glyph font, so
// document texts stay short; tests that need the default font set it back.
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

// With terminal, the console is a terminal (see ConsoleCapture).
inline PrintedDocument printDocumentText(PrintOptions options,
                                         const std::vector<std::string>& files,
                                         bool terminal = false) {
    StringOutStream out;
    PrintedDocument doc;
    ConsoleCapture console(terminal);
    PrintJob job(options, out);
    job.beginDocument();
    for (const auto& f : files) {
        doc.allRead = job.printFile(f.c_str()) && doc.allRead;
    }
    job.finishDocument();
    doc.sheets = job.pagesOut();
    doc.text = out.str();
    doc.console = console.text();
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
