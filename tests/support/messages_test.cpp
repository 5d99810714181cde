#include "support/console.h"
#include "support/messages.h"
#include "testsupport/message_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::MessageCapture;

// The held banner comes out once, before the first failure (a note can come before the
// output name that decides where the banner goes is known); messages keep their kind.
TEST(Messages, TheHeldBannerPrecedesTheFirstFailureOnce) {
    std::string order;
    MessageCapture capture;
    struct Recorder : MessageSink {
        std::string* order;
        void take(MessageKind kind, std::string_view lines) override {
            order->append(kind == MessageKind::Error ? "E:" : "N:").append(lines);
        }
    } recorder;
    recorder.order = &order;
    MessageSink* before = setMessageSink(&recorder);
    EXPECT_EQ(before, &capture);
    holdBanner([&order] { order += "banner\n"; });
    reportNote("%s\n", "early");
    reportError("first %d\n", 1);
    reportNote("%s\n", "second");
    releaseBanner();
    reportText(MessageKind::Error, "two\nlines\n");
    reportText(MessageKind::Note, "");
    setMessageSink(before);
    EXPECT_EQ(order, "N:early\nbanner\nE:first 1\nN:second\nE:two\nlines\n");
    EXPECT_EQ(capture.text(), "");
}

// A message longer than any small buffer arrives whole.
TEST(Messages, LongMessagesArriveWhole) {
    MessageCapture capture;
    const std::string name(5000, 'x');
    reportError("Could not read %s: %s\n", name.c_str(), "No such file or directory");
    EXPECT_EQ(capture.errors(), "Could not read " + name + ": No such file or directory\n");
}

} // namespace
