// Frames, titles and shadows drawn on the virtual display, compared as pictures.

#include "screen_fixture.h"

class FrameTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LibSetSetting(SET_CLEAR_CHAR, '.'); // the background shows where nothing is drawn
    }
    Window* framed(int left, int top, int width, int height, const Frame& f) {
        return WinCreate(left, top, width, height, width, height, &f, 0x07, 0, 1);
    }
};

TEST_F(FrameTest, TheSeventeenBoxStyles) {
    const char* expected[17] = {"┌─┐\n│ │\n└─┘", "╓─┐\n║ │\n╙─┘", "┌─┐\n│ │\n╘═╛", "╓─┐\n║ │\n╚═╛",
                                "┌─╖\n│ ║\n└─╜", "╓─╖\n║ ║\n╙─╜", "┌─╖\n│ ║\n╘═╝", "╓─╖\n║ ║\n╚═╝",
                                "╒═╕\n│ │\n└─┘", "╔═╕\n║ │\n╙─┘", "╒═╕\n│ │\n╘═╛", "╔═╕\n║ │\n╚═╛",
                                "╒═╗\n│ ║\n└─╜", "╔═╗\n║ ║\n╙─╜", "╒═╗\n│ ║\n╘═╝", "╔═╗\n║ ║\n╚═╝",
                                "█▀█\n█ █\n█▄█"};
    for (int entry = 0; entry < 17; ++entry) {
        Window* w = framed(1 + 4 * entry, 1, 1, 1, frameOf(uint16_t(entry << 8)));
        ASSERT_NE(w, nullptr) << entry;
        EXPECT_EQ(vp.text(4 * entry, 0, 3, 3), expected[entry]) << "style entry " << entry;
    }
}

TEST_F(FrameTest, SingleCharacterStyleAndNoFrame) {
    ASSERT_NE(framed(1, 1, 3, 1, frameOf(0x00B0, 0x1E)), nullptr);
    // A window without a frame may start in column 0.
    ASSERT_NE(framed(0, 4, 2, 1, frameOf(FRAME_NONE)), nullptr);
    EXPECT_EQ(vp.text(0, 0, 6, 6), picture({
                                       "░░░░░.",
                                       "░   ░.",
                                       "░░░░░.",
                                       "......",
                                       "  ....",
                                       "......",
                                   }));
    EXPECT_EQ(vp.cell(0, 0).attr, 0x1E);
}

TEST_F(FrameTest, FramesMergeWithLinesAlreadyThere) {
    for (bool merge : {true, false}) {
        LibSetSetting(SET_MERGE_FRAME_LINES, merge);
        // Two frames side by side sharing column 4; the second is drawn later.
        Window* a = framed(1, 1, 3, 1, frameOf(0x0000));
        Window* b = framed(5, 1, 3, 1, frameOf(0x0000));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(vp.text(0, 0, 9, 3), merge ? picture({"┌───┬───┐", "│   │   │", "└───┴───┘"})
                                             : picture({"┌───┌───┐", "│   │   │", "└───└───┘"}))
            << "merge " << merge;
        WinDestroy(b);
        WinDestroy(a);
    }
}

TEST_F(FrameTest, LineMergeExamples) {
    ASSERT_NE(framed(1, 1, 1, 1, frameOf(FRAME_NONE)), nullptr); // opens an 80-column screen
    struct {
        uint8_t old, drawn;
        int edge;
        uint8_t result;
    } cases[] = {
        {0xB3, 0xC4, 1, 0xC1}, // a top edge over │ drops its down arm: ┴
        {0xC4, 0xBA, 4, 0xB6}, // a left edge ║ over ─ keeps the left arm: ╢
        {0xBA, 0xBF, 0, 0xBF}, // ┐ over ║: the weights differ, the new character stays
        {0xBF, 0xDA, 0, 0xC2}, // two corners meet: ┬
        {0xC4, 0xCD, 1, 0xCD}, // ═ over ─: no junction
        {'x', 0xC4, 1, 0xC4},  // not a line character: overwritten
        {0xC4, 'x', 1, 'x'},   // drawing a non-line character
    };
    Cell row[80];
    for (auto c : cases) {
        row[3] = Cell{c.old, 0x07};
        ScrPutLineChar(row, 3, 0, c.drawn, 0x70, c.edge);
        EXPECT_EQ(row[3].ch, c.result) << std::hex << int(c.old) << " " << int(c.drawn);
        EXPECT_EQ(row[3].attr, 0x70);
    }
    EXPECT_EQ(LineMerge(0x0000, 0x0000, 0x3333), 0x20); // no character without arms
}

TEST_F(FrameTest, EdgeTitlesAndAlignment) {
    Frame f = frameOf(0x0000);
    f.title[EDGE_TOP] = "ab";
    f.titleAlign[EDGE_TOP] = ALIGN_START;
    f.title[EDGE_BOTTOM] = "cd";
    f.titleAlign[EDGE_BOTTOM] = ALIGN_END;
    f.title[EDGE_LEFT] = "L";
    f.title[EDGE_RIGHT] = "RR";
    f.titleAttr[EDGE_LEFT] = 0x4F;
    ASSERT_NE(framed(1, 1, 6, 3, f), nullptr);
    EXPECT_EQ(vp.text(0, 0, 8, 5), picture({
                                       "┌ab────┐",
                                       "│      R",
                                       "L      R",
                                       "│      │",
                                       "└────cd┘",
                                   }));
    EXPECT_EQ(vp.cell(0, 2).attr, 0x4F);
    EXPECT_EQ(vp.cell(0, 1).attr, 0x70);
}

static std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

TEST_F(FrameTest, TitleLengthAgainstTheEdge) {
    LibSetSetting(SET_CLEAR_CHAR, ' ');
    Window* w = WinOpen(1, 1, 78, 3);
    ASSERT_NE(w, nullptr);
    // Centred: a 9-character title on an edge of 78 starts 34 cells after the edge start.
    ASSERT_EQ(WinSetTitle(w, "123456789"), 0);
    EXPECT_EQ(vp.rowText(0), "┌" + repeat("─", 34) + "123456789" + repeat("─", 35) + "┐");
    std::string full(78, 'T');
    EXPECT_EQ(WinSetTitle(w, full.c_str()), 0);
    EXPECT_EQ(vp.text(1, 0, 78, 1), full);
    lastError = 0;
    EXPECT_EQ(WinSetTitle(w, (full + "T").c_str()), -1);
    EXPECT_EQ(lastError, ERR_TITLE_TOO_LONG);
    EXPECT_EQ(errorOp, OP_WIN_SET_TITLE);
    EXPECT_EQ(vp.text(1, 0, 78, 1), full); // unchanged

    // A title longer than an edge given in the template leaves that edge plain.
    Frame f = frameOf(0x0000);
    f.title[EDGE_BOTTOM] = "toolong";
    Window* small = WinCreate(2, 20, 3, 1, 3, 1, &f, 0x07, 0, 1);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(vp.text(1, 21, 5, 1), "└───┘");

    Window* bare = WinCreate(50, 20, 3, 1, 3, 1, nullptr, 0x07, 0, 1);
    EXPECT_EQ(WinSetTitle(bare, "x"), -1);
    EXPECT_EQ(lastError, ERR_NO_FRAME);
}

TEST_F(FrameTest, TitleOnACoveredWindowRecomposesTheScreen) {
    Window* low = framed(1, 1, 10, 3, frameOf(0x0000));
    Window* high = framed(4, 2, 3, 1, frameOf(0x0F00));
    ASSERT_NE(high, nullptr);
    ASSERT_EQ(WinSetTitle(low, "abcdefghij"), 0);
    // The top title is under nothing; the upper window's frame stays on top of `low`.
    EXPECT_EQ(vp.text(0, 0, 12, 5), picture({
                                        "┌abcdefghij┐",
                                        "│  ╔═══╗   │",
                                        "│  ║   ║   │",
                                        "│  ╚═══╝   │",
                                        "└──────────┘",
                                    }));
    EXPECT_EQ(low->view->coverLevel, 2);
}

TEST_F(FrameTest, CornerAndTopEdgeOverrides) {
    Frame f = frameOf(0x0000);
    f.cornerTopLeft = 0x1F00 | '1';
    f.cornerBottomRight = 0x1F00 | '4';
    f.topFirst = 0x7000 | 'a';
    f.topLast = 0x7000 | 'z';
    f.topLastButOne = 0x7000 | 'y';
    f.title[EDGE_TOP] = "T";
    f.titleAttr[EDGE_TOP] = 0x0E;
    LibSetSetting(SET_TITLE_COLOURS_EDGE, 1);
    ASSERT_NE(framed(1, 1, 5, 1, f), nullptr);
    // Width 1 draws only the first-cell override, width 2 the first and the last.
    Window* one = framed(10, 1, 1, 1, f);
    Window* two = framed(14, 1, 2, 1, f);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(vp.text(0, 0, 18, 3), picture({
                                        "1a─Tyz┐..1a┐.1az┐.",
                                        "│     │..│ │.│  │.",
                                        "└─────4..└─4.└──4.",
                                    }));
    EXPECT_EQ(vp.cell(0, 0).attr, 0x1F);
    // With setting 4 on, overrides in the frame attribute take the top title's, and the
    // edge that carries the title is drawn in it too.
    EXPECT_EQ(vp.cell(1, 0).attr, 0x0E);
    EXPECT_EQ(vp.cell(2, 0).attr, 0x0E);
    EXPECT_EQ(vp.cell(4, 0).attr, 0x0E);
    EXPECT_EQ(vp.cell(6, 0).attr, 0x70);
}

TEST_F(FrameTest, ShadowsOnEachSide) {
    // Any non-zero value makes a shadow; bit 0 puts it above, bit 1 on the left.
    struct {
        uint8_t sides;
        std::vector<std::string> picture;
    } cases[] = {
        {0x00, {".....", ".┌─┐.", ".│ │.", ".└─┘.", "....."}},
        {0x04, {".....", ".┌─┐.", ".│ │v", ".└─┘v", "..hhc"}},
        {0x01, {"..hhc", ".┌─┐v", ".│ │v", ".└─┘.", "....."}},
        {0x02, {".....", ".┌─┐.", "v│ │.", "v└─┘.", "chh.."}},
        {0x03, {"chh..", "v┌─┐.", "v│ │.", ".└─┘.", "....."}},
    };
    for (auto& c : cases) {
        Frame f = frameOf(0x0000);
        f.shadowSides = c.sides;
        f.shadowAttr = 0x08;
        f.shadowVChar = 'v';
        f.shadowHChar = 'h';
        f.shadowCornerChar = 'c';
        Window* w = framed(2, 2, 1, 1, f);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(vp.text(0, 0, 5, 5), picture(c.picture)) << "sides " << int(c.sides);
        WinDestroy(w);
    }
}

TEST_F(FrameTest, TintingShadowChangesOnlyMaskedAttributeBits) {
    LibSetSetting(SET_CLEAR_ATTR, 0x1E);
    Frame f = frameOf(FRAME_NONE);
    f.shadowSides = 0x04; // below and right
    f.shadowAttr = 0x08;
    f.shadowMask = 0xF0; // the background only
    ASSERT_NE(framed(1, 1, 2, 1, f), nullptr);
    EXPECT_EQ(vp.text(0, 0, 4, 3), picture({"....", ".  .", "...."}));
    EXPECT_EQ(vp.attrText(0, 0, 4, 3), picture({"1E 1E 1E 1E", "1E 07 07 1E", "1E 1E 0E 0E"}));
}
