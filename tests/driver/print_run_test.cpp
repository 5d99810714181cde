/*
 * Checks which code page the program takes from QUILLET_CODEPAGE and which warning it writes. Each
 * row sets or removes the variable through a scope object, captures the messages while
 * activeCodePage() runs, and compares both the number and the exact text. Leaving the scope puts
 * the earlier environment back, so one row does not affect the next.
 */
#include "driver/print_run.h"
#include "testsupport/message_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or removes QUILLET_CODEPAGE for one scope.
class ScopedCodePage {
  public:
    explicit ScopedCodePage(std::optional<std::string> value) {
        if (const char* old = std::getenv("QUILLET_CODEPAGE")) {
            // Copied into a string before set() runs, because setenv may invalidate the pointer
            // getenv returned.
            saved_ = old;
        }
        set(value);
    }
    ~ScopedCodePage() { set(saved_); }
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;

  private:
    static void set(const std::optional<std::string>& value) {
        if (value) {
            setenv("QUILLET_CODEPAGE", value->c_str(), 1);
        } else {
            unsetenv("QUILLET_CODEPAGE");
        }
    }
    // Without a value the variable was unset, and the destructor then removes it rather than
    // leaving it empty.
    std::optional<std::string> saved_;
};

TEST(ActiveCodePage, FromTheEnvironment) {
    const struct {
        std::optional<std::string> value;
        int codePage;
        bool warned = false; // an unknown value: one line says it is ignored
    } cases[] = {
        {std::nullopt, 437},
        {"", 437},
        {"437", 437},
        {"850", 850},
        {"852", 852},
        {"860", 860},
        {"863", 863},
        {"865", 865},
        {"851", 437, true},
        {"1252", 437, true},
        {"850x", 437, true},
        {" 850", 437, true},
        {"+850", 437, true},
        {"-850", 437, true},
        {"0850", 437, true},
        {"cp850", 437, true},
        {"99999999999999999999850", 437, true},
    };
    // The message reads *c.value only when warned is set, so a row without a value must leave
    // warned false.
    for (const auto& c : cases) {
        ScopedCodePage scope(c.value);
        testsupport::MessageCapture capture;
        EXPECT_EQ(activeCodePage(), c.codePage) << (c.value ? *c.value : "(unset)");
        EXPECT_EQ(capture.text(),
                  c.warned ? "Ignoring QUILLET_CODEPAGE=" + *c.value +
                                 ": not one of 437, 850, 852, 860, 863, 865 (437 is used)\n"
                           : "")
            << (c.value ? *c.value : "(unset)");
    }
}

} // namespace
