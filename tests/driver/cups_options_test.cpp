// How a CUPS options string is split into names and values.
#include "driver/cups_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Turns each parsed option into a plain name and value pair, keeping the parser's order, so that a
// single comparison checks names, values, their number and their order.
Pairs split(const char* text) {
    Pairs result;
    for (const CupsOption& o : parseCupsOptions(text)) {
        result.emplace_back(o.name, o.value);
    }
    return result;
}

TEST(CupsOptions, SplitAsCupsWritesThem) {
    struct Case {
        const char* text;
        Pairs expected;
    };
    // A bare word gets the value "true"; with "no" or "No" in front it loses that prefix and gets
    // "false", so nowrap becomes wrap=false. Quotes and escaping backslashes are dropped, while a
    // braced value keeps its braces and the blanks inside them.
    const Case cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"cpi=12 lpi=8", {{"cpi", "12"}, {"lpi", "8"}}},
        {"prettyprint nowrap NoLandscape",
         {{"prettyprint", "true"}, {"wrap", "false"}, {"Landscape", "false"}}},
        {"job-name='a b' title=\"c 'd'\"", {{"job-name", "a b"}, {"title", "c 'd'"}}},
        {"font=Times\\ Roman x=a\\\\b", {{"font", "Times Roman"}, {"x", "a\\b"}}},
        {"media-col={media-size={x-dimension=21000 y-dimension=29700}} cpi=10",
         {{"media-col", "{media-size={x-dimension=21000 y-dimension=29700}}"}, {"cpi", "10"}}},
        {"a= b=1", {{"a", ""}, {"b", "1"}}},
        {"title='never closed", {{"title", "never closed"}}},
        {"end=\\", {{"end", "\\"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split(c.text), c.expected);
    }
}

} // namespace
