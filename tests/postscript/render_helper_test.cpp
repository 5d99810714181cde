/*
 * Renders a two-page document through the raster helper and checks page count, page size and ink,
 * so a misread Ghostscript header or a lost page shows up.
 */
#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The raster helper must read Ghostscript's own output (its header carries a comment line).
TEST(RenderGray, ReadsEveryPageGhostscriptWrites) {
    testsupport::TempDir dir;
    std::string doc = dir.write("two.ps", "%!PS\n"
                                          "/Courier findfont 40 scalefont setfont\n"
                                          "72 700 moveto (X) show showpage\n"
                                          "showpage\n");
    auto pages = testsupport::renderGray(doc, 10);
    ASSERT_EQ(pages.size(), 2u);
    // At 10 dots per inch a 612 by 792 point page gives 612 / 72 * 10 = 85 by 110 pixels.
    EXPECT_EQ(pages[0].width, 85);
    EXPECT_EQ(pages[0].height, 110);
    auto dark = [](const testsupport::GrayPage& p) {
        return std::count_if(p.pixels.begin(), p.pixels.end(), [](auto v) { return v < 128; });
    };
    EXPECT_GT(dark(pages[0]), 0);
    EXPECT_EQ(dark(pages[1]), 0);
}

} // namespace
