// Inputs found by fuzzing the configuration-file reader, kept as fixtures.
#include "options/arg_file.h"
#include "testsupport/lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A form feed right after a line feed starts the next line; it used to be taken as a
// continuation of the line before, so a comment line swallowed the words after it.
TEST(ArgFileRegression, FormFeedAtTheStartOfALineBelongsToThatLine) {
    OwningPtrArray<DynString> tokens(1, 8);
    ASSERT_TRUE(readArgFile(QUILLET_TEST_DATA "/options/formfeed_line_start.cfg", "", tokens));
    const std::vector<std::string> words = testsupport::texts(tokens);
    // The form feed inside the comment line continues the comment; the one that starts the
    // last line is a separator, so ";y" is a word, not a comment.
    EXPECT_EQ(words, (std::vector<std::string>{"-h", ";y"}));
}

} // namespace
