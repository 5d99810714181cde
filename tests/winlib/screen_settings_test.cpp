// Settings table, attribute composition, error store and handle registry.

#include "winlib/winlib.h"

#include <gtest/gtest.h>

TEST(ScreenSettings, SetSettingReturnsOldValueAndRejectsBadIndex) {
    int32_t old = LibSetSetting(SET_FRAME_STYLE, 0x0F00);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(LibGetSetting(SET_FRAME_STYLE), 0x0F00);
    EXPECT_EQ(LibSetSetting(SET_FRAME_STYLE, 0), 0x0F00);

    for (int bad : {76, -1, 1000}) {
        lastError = 0;
        errorOp = 0xFFFF;
        EXPECT_EQ(LibSetSetting(bad, 5), -1) << bad;
        EXPECT_EQ(lastError, ERR_SETTING_INDEX);
        EXPECT_EQ(errorOp, OP_LIB_SET_SETTING);
    }
    EXPECT_EQ(LibGetSetting(75), 0);
    // A setting may hold FFFFh; that is not the failure value.
    int32_t before = LibSetSetting(SET_BLINK_CONTROL, 0xFFFF);
    EXPECT_EQ(before, 0xFFFF);
}

TEST(ScreenSettings, DefaultsThatOtherPartsRelyOn) {
    struct {
        int index;
        uint16_t value;
    } cases[] = {
        {SET_KEEP_STARTUP_SCREEN, 1},   {SET_MERGE_FRAME_LINES, 1},  {SET_FRAME_ATTR, 0x70},
        {SET_TOP_TITLE_ATTR, 0x0F},     {SET_TOP_TITLE_ALIGN, 0x10}, {SET_SHOW_ON_OPEN, 1},
        {SET_WRAP_AT_LINE_END, 1},      {SET_HELP_KEY, 0x3B00},      {SET_CLEAR_ATTR, 0x70},
        {SET_CONTENT_FILL_CHAR, ' '},   {SET_BLINK_CONTROL, 0xFFFF}, {58, 0x7FFF},
        {SET_BUTTON_SHADOW_ATTR, 0x78}, {SET_DISABLED_ATTR, 0x78},   {75, 0}};
    for (auto c : cases) {
        EXPECT_EQ(LibGetSetting(c.index), c.value) << "setting " << c.index;
    }
}

TEST(ScreenSettings, MakeAttr) {
    EXPECT_EQ(MakeAttr(7, 1, 1, 0), 0x1F);
    EXPECT_EQ(MakeAttr(6, 2, 1, 0), 0x2E);
    EXPECT_EQ(MakeAttr(0, 7, 0, 0), 0x70);
    EXPECT_EQ(MakeAttr(0, 7, 2, 2), 0x70); // only exactly 1 adds bright or blink
    EXPECT_EQ(MakeAttr(7, 7, 1, 1), 0xFF);
    EXPECT_EQ(MakeAttr(15, 15, 1, 0), 0x07); // truncated to 8 bits
    EXPECT_EQ(MakeAttr(4, 0, 0, 1), 0x84);
}

TEST(ScreenSettings, ErrorStoreKeepsLastErrorAcrossSuccess) {
    currentOp = 33;
    LibSetError(ERR_BAD_WINDOW);
    EXPECT_EQ(lastError, ERR_BAD_WINDOW);
    EXPECT_EQ(errorOp, 33);
    LibSetSetting(SET_CLEAR_CHAR, LibGetSetting(SET_CLEAR_CHAR)); // succeeds
    EXPECT_EQ(currentOp, OP_LIB_SET_SETTING);
    EXPECT_EQ(lastError, ERR_BAD_WINDOW);
    EXPECT_EQ(errorOp, 33);
}

TEST(ScreenSettings, RegistryListsKeepHeadAndTail) {
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(RegAdd(1, &a), 0); // kind 1 has no list
    EXPECT_EQ(lastError, ERR_RECORD_MEMORY);

    // The only node removed leaves the list empty; the next node is head and tail.
    ASSERT_EQ(RegAdd(2, &a), 1);
    EXPECT_EQ(RegRemove(2, &a), 1);
    EXPECT_EQ(RegFind(2, &a), 0);
    ASSERT_EQ(RegAdd(2, &b), 1);
    ASSERT_EQ(RegAdd(2, &c), 1);
    EXPECT_EQ(RegFind(2, &b), 1);
    EXPECT_EQ(RegFind(2, &c), 1);
    EXPECT_EQ(RegFind(3, &b), 0); // lists are kept per kind
    // Removing the tail, then adding, keeps the chain intact.
    EXPECT_EQ(RegRemove(2, &c), 1);
    ASSERT_EQ(RegAdd(2, &a), 1);
    EXPECT_EQ(RegFind(2, &a), 1);
    EXPECT_EQ(RegRemove(2, &c), 0);
    EXPECT_EQ(RegRemove(2, &b), 1);
    EXPECT_EQ(RegRemove(2, &a), 1);
    EXPECT_EQ(RegFind(2, &a) + RegFind(2, &b) + RegFind(2, &c), 0);
}
