#pragma once
// Test helper: collects the run's messages (support/messages.h) while it lives, in place of
// standard error, and puts back the sink that was in use before.

#include "support/messages.h"

#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

class MessageCapture : public MessageSink {
  public:
    MessageCapture() : before_(setMessageSink(this)) {}
    ~MessageCapture() override { setMessageSink(before_); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    void take(MessageKind kind, std::string_view lines) override {
        text_.append(lines);
        (kind == MessageKind::Error ? errors_ : notes_).append(lines);
    }
    // Every message since the capture started or the last text(), in order; starts afresh.
    std::string text() {
        errors_.clear();
        notes_.clear();
        return std::exchange(text_, {});
    }
    // The failures and the notes among them.
    const std::string& errors() const { return errors_; }
    const std::string& notes() const { return notes_; }

  private:
    MessageSink* before_;
    std::string text_, errors_, notes_;
};

} // namespace testsupport
