#include "support/messages.h"

#include "support/console.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

MessageSink* currentSink = nullptr;
std::function<void()> heldBanner;

// Before a message: the banner (before a failure only: a note can come while the options
// are read, before the output name that decides where the banner goes is known), then
// whatever the console holds, so the message starts a line of its own.
void prepare(MessageKind kind) {
    if (kind == MessageKind::Error) {
        releaseBanner();
    }
    std::fflush(consoleStream());
}

void deliver(MessageKind kind, std::string_view lines) {
    prepare(kind);
    if (currentSink != nullptr) {
        currentSink->take(kind, lines);
    } else {
        std::fwrite(lines.data(), 1, lines.size(), stderr);
    }
}

void deliverFormatted(MessageKind kind, const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        deliver(kind, std::string_view(small, static_cast<size_t>(n)));
    } else {
        std::string text(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(n));
        deliver(kind, text);
    }
    va_end(again);
}

} // namespace

MessageSink::~MessageSink() = default;

MessageSink* setMessageSink(MessageSink* sink) {
    return std::exchange(currentSink, sink);
}

void reportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    deliverFormatted(MessageKind::Error, format, args);
    va_end(args);
}

void reportNote(const char* format, ...) {
    va_list args;
    va_start(args, format);
    deliverFormatted(MessageKind::Note, format, args);
    va_end(args);
}

void reportText(MessageKind kind, std::string_view lines) {
    if (!lines.empty()) {
        deliver(kind, lines);
    }
}

void holdBanner(std::function<void()> write) {
    heldBanner = std::move(write);
}

void releaseBanner() {
    if (heldBanner) {
        std::function<void()> write = std::move(heldBanner);
        heldBanner = nullptr;
        write();
    }
}
