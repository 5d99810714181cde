/*
 * Checks which code page activeCodePage() takes from QUILLET_CODEPAGE: the six listed numbers
 * count when spelled exactly, and every other case, unset and empty included, expects 437. Each
 * case runs inside a ScopedCodePage, which puts the variable back before the next one starts.
 */
#include "driver/print_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or removes QUILLET_CODEPAGE for one scope.
class ScopedCodePage {
  public:
    explicit ScopedCodePage(std::optional<std::string> value) {
        // The text is copied at once because a later setenv may invalidate the pointer from
        // getenv. If the variable was unset, saved_ stays empty and the destructor removes it
        // again.
        if (const char* old = std::getenv("QUILLET_CODEPAGE")) {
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
    std::optional<std::string> saved_;
};

TEST(ActiveCodePage, FromTheEnvironment) {
    const struct {
        std::optional<std::string> value;
        int codePage;
    } cases[] = {
        {std::nullopt, 437},
        {"", 437},
        {"437", 437},
        {"850", 850},
        {"852", 852},
        {"860", 860},
        {"863", 863},
        {"865", 865},
        {"851", 437},
        {"1252", 437},
        {"850x", 437},
        {" 850", 437},
        {"+850", 437},
        {"-850", 437},
        {"0850", 437},
        {"cp850", 437},
        {"99999999999999999999850", 437},
    };
    for (const auto& c : cases) {
        ScopedCodePage scope(c.value);
        EXPECT_EQ(activeCodePage(), c.codePage) << (c.value ? *c.value : "(unset)");
    }
}

} // namespace
