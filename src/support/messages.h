#pragma once
// The one road to standard error: every message and note of the run goes through here, so
// that whoever runs the layers decides where the lines go (standard error on the command
// line, prefixed lines for a print server's scheduler, a string in the tests). Before each
// message the console is flushed, so a message always starts a line after what the console
// showed; before each failure the held banner is written too.

#include <cstdarg>
#include <functional>
#include <string_view>

// What a message is: a failure of the run, or a note that is no failure (text left out of
// the page, what the spooler said while taking the job).
enum class MessageKind { Error, Note };

// Takes the run's messages. A sink never fails: one that cannot write drops the text.
class MessageSink {
  public:
    virtual ~MessageSink();
    // Takes one message: one or more whole lines, each ending in a line feed.
    virtual void take(MessageKind kind, std::string_view lines) = 0;
};

// Makes sink take every message from now on (null: standard error, the default); returns
// the sink used before (null for standard error). The sink must live while it is in use.
MessageSink* setMessageSink(MessageSink* sink);

// Writes a message of the run's failures (printf format; the text ends with a line feed).
// Never fails.
void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes a note that is no failure, as reportError does. Never fails.
void reportNote(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes text that is already whole lines (the words of another program). Never fails.
void reportText(MessageKind kind, std::string_view lines);

// Holds back what is written first on the console (the banner) until releaseBanner or the
// first failure reported, whichever comes first; write is then called once. Replaces a writer held
// before. Never fails.
void holdBanner(std::function<void()> write);
// Calls the held writer now (at most once per holdBanner); without one it does nothing.
void releaseBanner();
