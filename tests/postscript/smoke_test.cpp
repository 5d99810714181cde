/*
 * Checks that code page 437 is active when none is set.
 */
#include "postscript/glyph_font.h"

#include <gtest/gtest.h>

TEST(CodePage, DefaultsTo437) {
    EXPECT_EQ(activeCodePage(), 437);
}
