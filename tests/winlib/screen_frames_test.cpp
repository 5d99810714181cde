// Frames, titles and shadows drawn on the virtual display, compared as pictures.

#include "screen_fixture.h"

#include "winlib/cp437.h"

using FrameTest = ScreenTest;

TEST_F(FrameTest, SingleAndDoubleFrames) {
    LibSetSetting(SET_CLEAR_CHAR, '.');
    Frame single = frameOf(0x0000);
    Window* a = WinCreate(2, 1, 4, 2, 4, 2, &single, 0x07, 0, 1);
    ASSERT_NE(a, nullptr);
    Frame dbl = frameOf(0x0F00);
    Window* b = WinCreate(9, 1, 3, 1, 3, 1, &dbl, 0x07, 0, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(vp.text(0, 0, 14, 5), picture({
                                        ".┌────┐.╔═══╗.",
                                        ".│    │.║   ║.",
                                        ".│    │.╚═══╝.",
                                        ".└────┘.......",
                                        "..............",
                                    }));
    EXPECT_EQ(vp.cell(1, 0).attr, 0x70);
}
