// Keyboard queue, clock, mouse driver wrappers, mouse events, the event queue and hot regions
// on the virtual backend.

#include "input_fixture.h"

namespace {

using KeyboardTest = InputTest;

TEST_F(KeyboardTest, ExtendedKeysArriveAsOneCode) {
    vp.pushKeys({KEY_UP, 'a', KEY_SHIFT_TAB, KEY_ESC});
    EXPECT_EQ(KbdGetKey(), KEY_UP);
    EXPECT_EQ(KbdGetKey(), 'a');
    EXPECT_EQ(KbdGetKey(), KEY_SHIFT_TAB);
    EXPECT_EQ(KbdGetKey(), KEY_ESC);
    EXPECT_EQ(KbdPoll(), 0);
}

TEST_F(KeyboardTest, QueueHoldsSixtyFourKeysAndWraps) {
    for (uint16_t k = 1; k <= 64; ++k) {
        ASSERT_EQ(KbdQueueKey(k), 0) << k;
    }
    lastError = 0;
    EXPECT_EQ(KbdQueueKey(99), -1);
    EXPECT_EQ(lastError, ERR_KEY_QUEUE_FULL);
    EXPECT_EQ(errorOp, OP_KBD_QUEUE_KEY);
    // Taking 40 of the 64 keys leaves 41 to 64. The next 40, 65 to 104, fill the ring again, so
    // 999 is refused and the keys still come out in order from 41.
    for (uint16_t k = 1; k <= 40; ++k) {
        ASSERT_EQ(KbdGetKey(), k);
    }
    // The tail wraps past slot 63 into the slots just freed.
    for (uint16_t k = 65; k <= 104; ++k) {
        ASSERT_EQ(KbdQueueKey(k), 0) << k;
    }
    EXPECT_EQ(KbdQueueKey(999), -1);
    for (uint16_t k = 41; k <= 104; ++k) {
        ASSERT_EQ(KbdGetKey(), k);
    }
    EXPECT_EQ(KbdPoll(), 0);
}

TEST_F(KeyboardTest, ClockCountsMillisecondsSinceMidnight) {
    // The fourth argument is in hundredths: 10 hours are 36,000,000 ms and 50 hundredths add 500.
    // The last moment of the day gives 86,399,990, just below 86,400,000.
    vp.setTime(10, 0, 0, 50);
    EXPECT_EQ(ClockMillis(), 36000500u);
    vp.setTime(23, 59, 59, 99);
    EXPECT_EQ(ClockMillis(), 86399990u);
}

using MouseTest = InputTest;

TEST_F(MouseTest, ShowingTwiceAfterResetLeavesLevelZero) {
    EXPECT_EQ(MouseReset(), 3);
    EXPECT_EQ(mouseCursorLevel, -1);
    MouseShowCursor();
    MouseShowCursor();
    EXPECT_EQ(mouseCursorLevel, 0);
    MouseHideCursor();
    EXPECT_EQ(mouseCursorLevel, -1);
}

TEST_F(MouseTest, StartWithoutDriverChangesNothing) {
    vp.mouse().setPresent(false);
    GetEventHook before = hookGetEvent;
    EXPECT_EQ(MouseStart(), -1);
    EXPECT_FALSE(mouseEventsOn);
    EXPECT_EQ(hookGetEvent, before);
    EXPECT_EQ(mouseGuard, 0);
}

TEST_F(MouseTest, StartTurnsOnHooksGuardAndPointer) {
    vp.pushMove(10, 3);
    ASSERT_EQ(MouseStart(), 0);
    EXPECT_TRUE(mouseEventsOn);
    EXPECT_EQ(buttonCount, 3);
    EXPECT_EQ(mouseGuard, 1);
    EXPECT_EQ(mouseCursorLevel, 0);
    EXPECT_EQ(hookGetEvent, EventWait);
    EXPECT_EQ(hookDispatch, HotDispatch);
    // The pointer's cell (10, 3) is kept in pixels, 8 to a cell: 80 and 24. No window lies under
    // it, so window is null and col is -1.
    EXPECT_EQ(lastEvent.x, 80);
    EXPECT_EQ(lastEvent.y, 24);
    EXPECT_EQ(lastEvent.window, nullptr);
    EXPECT_EQ(lastEvent.col, -1);
    MouseStop();
    EXPECT_FALSE(mouseEventsOn);
    EXPECT_EQ(mouseGuard, 0);
    EXPECT_EQ(mouseCursorLevel, -1);
}

TEST_F(MouseTest, LastPixelIsLastCellOfTheScreen) {
    Frame none = frameOf(FRAME_NONE);
    Window* w = WinCreate(0, 0, 80, 25, 80, 25, &none, 0x07, 1, 1);
    ASSERT_NE(w, nullptr);
    Event ev;
    EventLocate(&ev, 639, 199);
    EXPECT_EQ(ev.window, w);
    EXPECT_EQ(ev.col, 79);
    EXPECT_EQ(ev.row, 24);
}

TEST_F(MouseTest, ClickBetweenPollsGivesDownThenUp) {
    startMouse(0, 0);
    vp.pushClick(1, 10, 5);
    EXPECT_EQ(MousePoll(), 1);
    std::vector<Event> events = takeAll();
    ASSERT_EQ(codesOf(events), (std::vector<uint16_t>{EV_LEFT_DOWN, EV_LEFT_UP}));
    for (const Event& e : events) {
        EXPECT_EQ(e.clicks, 1);
        EXPECT_EQ(e.x, 80);
        EXPECT_EQ(e.y, 40);
    }
    EXPECT_EQ(MousePoll(), 0) << "the pointer's cell was taken in with the click";
}

TEST_F(MouseTest, TwoQuickClicksGiveOneDownAndOneUpWithCountTwo) {
    startMouse(10, 5);
    // Clicks that pile up between two polls are merged: one down and one up, with the number of
    // clicks in the clicks field. Code that counts clicks has to read that field and not count
    // events.
    vp.pushClick(1, 10, 5);
    vp.pushClick(1, 10, 5);
    MousePoll();
    std::vector<Event> events = takeAll();
    ASSERT_EQ(codesOf(events), (std::vector<uint16_t>{EV_LEFT_DOWN, EV_LEFT_UP}));
    EXPECT_EQ(events[0].clicks, 2);
    EXPECT_EQ(events[1].clicks, 2);
}

TEST_F(MouseTest, PressesComeBeforeReleasesLeftRightMiddle) {
    // Button bits are 1 left, 2 right and 4 middle. The script presses 4, 2, 1 and releases 2, 4,
    // 1, but a poll groups what it finds by kind and then by button, so the true order within one
    // poll is lost.
    startMouse(3, 3);
    vp.pushPress(4, 3, 3);
    vp.pushPress(2, 3, 3);
    vp.pushPress(1, 3, 3);
    vp.pushRelease(2, 3, 3);
    vp.pushRelease(4, 3, 3);
    vp.pushRelease(1, 3, 3);
    MousePoll();
    EXPECT_EQ(codesOf(takeAll()),
              (std::vector<uint16_t>{EV_LEFT_DOWN, EV_RIGHT_DOWN, EV_MIDDLE_DOWN, EV_LEFT_UP,
                                     EV_RIGHT_UP, EV_MIDDLE_UP}));
}

TEST_F(MouseTest, MovementIsReportedPerCell) {
    startMouse(5, 5);
    vp.pushPress(1, 5, 5);
    vp.pushPress(2, 5, 5);
    MousePoll();
    testsupport::drainInputQueues();
    vp.mouse().setPos(47, 47); // same cell (5, 5), other pixels
    EXPECT_EQ(MousePoll(), 0);
    // A move to another cell gives one drag for each held button, and buttons is 1 + 2 = 3. The
    // releases below happen in the cell already reported, so no drag comes with them, and with no
    // button down the next move is EV_MOVE.
    vp.pushMove(6, 5);
    MousePoll();
    std::vector<Event> drags = takeAll();
    ASSERT_EQ(codesOf(drags), (std::vector<uint16_t>{EV_LEFT_DRAG, EV_RIGHT_DRAG}));
    EXPECT_EQ(drags[0].clicks, 0);
    EXPECT_EQ(drags[0].buttons, 3);
    vp.pushRelease(1, 6, 5);
    vp.pushRelease(2, 6, 5);
    MousePoll();
    EXPECT_EQ(codesOf(takeAll()), (std::vector<uint16_t>{EV_LEFT_UP, EV_RIGHT_UP}));
    vp.pushMove(7, 6);
    MousePoll();
    EXPECT_EQ(codesOf(takeAll()), (std::vector<uint16_t>{EV_MOVE}));
}

TEST_F(MouseTest, EventsOffOnlyReportTheQueue) {
    vp.pushClick(1, 4, 4);
    EXPECT_EQ(MousePoll(), 0);
    Event ev;
    EventPost(0x1234, &ev);
    EXPECT_EQ(MousePoll(), 1);
}

TEST_F(MouseTest, EventWaitTakesEventsFirstAndLeavesTheRecordAloneForAKey) {
    startMouse(0, 0);
    // The key was there first, yet the posted event comes out before it. For a key the result is
    // the return value alone: 0x4242 and 99 stay in the record, so a caller must not look at
    // ev.code after EventWait returns a key.
    vp.pushKey('k');
    Event posted;
    posted.x = 7;
    EventPost(0xDFFF, &posted);
    Event ev;
    EXPECT_EQ(EventWait(&ev), 0xDFFF);
    EXPECT_EQ(ev.x, 7);
    Event untouched;
    untouched.code = 0x4242;
    untouched.x = 99;
    EXPECT_EQ(EventWait(&untouched), 'k');
    EXPECT_EQ(untouched.code, 0x4242);
    EXPECT_EQ(untouched.x, 99);
}

TEST_F(MouseTest, WaitingLoopsSleepOnlyAfterARoundFindsNothingAndPollAgainAfter) {
    startMouse(0, 0);
    Event ev;
    // Input already there is taken without sleeping.
    vp.pushKey('a');
    EXPECT_EQ(EventWait(&ev), 'a');
    // EventWait takes just the press; the release stays queued, so the first EventWait after the
    // hook is set returns it without a sleep. The next one finds nothing, sleeps once, and picks
    // up the click at (5, 5) that the hook made.
    vp.pushClick(1, 3, 3);
    EXPECT_EQ(EventWait(&ev), EV_LEFT_DOWN);
    EXPECT_EQ(vp.waits(), 0);
    // With nothing there the loops sleep, and what came in meanwhile is picked up after.
    vp.onWait([this] { vp.pushClick(1, 5, 5); });
    EXPECT_EQ(EventWait(&ev), EV_LEFT_UP);
    EXPECT_EQ(EventWait(&ev), EV_LEFT_DOWN);
    EXPECT_EQ(ev.x, 5 * 8);
    EXPECT_EQ(vp.waits(), 1);
    vp.onWait([this] { vp.pushKey('z'); });
    EXPECT_EQ(KbdGetKey(), 'z');
    EXPECT_EQ(vp.waits(), 2);
}

using EventQueueTest = InputTest;

TEST_F(EventQueueTest, HoldsSixteenAndDropsTheSeventeenth) {
    Event ev;
    for (uint16_t i = 1; i <= 16; ++i) {
        // EventPost writes the clock time into the caller's record when time is 0, so without this
        // line the reused record would carry the first stamp into the later posts.
        ev.time = 0;
        ASSERT_EQ(EventPost(i, &ev), i);
    }
    EXPECT_EQ(EventPost(17, &ev), -1);
    EXPECT_EQ(EventUnget(&ev), -1);
    EXPECT_EQ(EventPost(1, nullptr), -1);
    // Mouse events are dropped silently while the queue is full.
    ASSERT_EQ(MouseStart(), 0);
    vp.pushClick(1, 9, 9);
    MousePoll();
    std::vector<uint16_t> codes = codesOf(takeAll());
    ASSERT_EQ(codes.size(), 16u);
    for (uint16_t i = 0; i < 16; ++i) {
        EXPECT_EQ(codes[i], i + 1);
    }
}

TEST_F(EventQueueTest, WrapsAndUngetsAtTheFront) {
    Event ev;
    for (uint16_t i = 1; i <= 12; ++i) {
        EventPost(i, &ev);
    }
    // Counted from slot 0, twelve slots are filled and ten freed, leaving 11 and 12. The twelve
    // further posts take slots 12 to 15 and then 0 to 7, which makes 14 events; two ungets fill
    // the queue and the third is refused.
    for (uint16_t i = 1; i <= 10; ++i) {
        ASSERT_EQ(EventTake(&ev), i);
    }
    for (uint16_t i = 13; i <= 24; ++i) {
        ASSERT_EQ(EventPost(i, &ev), i); // wraps past slot 15
    }
    Event front;
    front.code = 500;
    EXPECT_EQ(EventUnget(&front), 500);
    EXPECT_EQ(EventUnget(&front), 500);
    EXPECT_EQ(EventUnget(&front), -1) << "sixteen already queued";
    std::vector<uint16_t> expected = {500, 500, 11, 12};
    for (uint16_t i = 13; i <= 24; ++i) {
        expected.push_back(i);
    }
    EXPECT_EQ(codesOf(takeAll()), expected);
    EXPECT_EQ(EventTake(&ev), 0);
}

TEST_F(EventQueueTest, PostStampsTheTimeOnlyWhenUnset) {
    vp.setTime(1, 0, 0, 0);
    Event ev;
    EventPost(5, &ev);
    EXPECT_EQ(ev.time, 3600000u);
    ev.time = 42;
    EventPost(6, &ev);
    EXPECT_EQ(ev.time, 42u);
}

// ----- Hot regions ------------------------------------------------------------------------

class HotRegionTest : public InputTest {
  protected:
    // An event of `code` at a screen cell, located like the mouse layer does.
    static Event eventAt(uint16_t code, int col, int row) {
        Event ev;
        EventLocate(&ev, static_cast<int16_t>(col * 8), static_cast<int16_t>(row * 8));
        ev.code = code;
        return ev;
    }

    // The region's data pointer reaches the callback in the event and is read here as an int, so a
    // region that uses this callback must be given the address of an int.
    static int record(Event* ev) {
        calls.push_back(*static_cast<int*>(ev->data));
        return 0;
    }

    // A region's callback is a plain function pointer without access to the test object, so the
    // list is static. It outlives a single test, and a test that checks it has to clear it first.
    static inline std::vector<int> calls;
    int first = 1, second = 2;
};

TEST_F(HotRegionTest, MatchesCodeAndRectangleNewestFirst) {
    calls.clear();
    Window* w = openWindow(10, 5, 20, 6);
    ASSERT_EQ(HotAdd(w, 5, 1, 2, 0, record, EV_LEFT_DOWN, &first), 0); // corners swapped
    ASSERT_EQ(HotAdd(w, 4, 0, 4, 0, record, EV_LEFT_DOWN, &second), 0);
    Event ev = eventAt(EV_LEFT_DOWN, 14, 5); // content (4, 0): both match, newest wins
    // HotFind returns the head of the window's list, the region added last, and fills in ev.data
    // without running the callback. (12, 6) is content (2, 1), inside columns 2 to 5 and rows 0 to
    // 1 of the older region alone, so calls ends up holding just 1.
    EXPECT_EQ(HotFind(&ev), w->hotRegions);
    EXPECT_EQ(ev.data, &second);
    ev = eventAt(EV_LEFT_DOWN, 12, 6);
    EXPECT_EQ(HotDispatch(&ev), 1);
    ev = eventAt(EV_RIGHT_DOWN, 12, 6); // other code
    EXPECT_EQ(HotDispatch(&ev), 0);
    ev = eventAt(EV_LEFT_DOWN, 16, 6); // outside both
    EXPECT_EQ(HotDispatch(&ev), 0);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(HotAdd(reinterpret_cast<Window*>(&ev), 0, 0, 1, 1, record, 1, nullptr), -1);
    EXPECT_EQ(lastError, ERR_BAD_WINDOW);
}

TEST_F(HotRegionTest, FarEdgesReachTheFrame) {
    Window* w = openWindow(10, 5, 20, 6); // frame columns 9 and 30, rows 4 and 11
    // Column 25 is past the window's 20 columns, so the edge is stored as 7FFFh, which also takes
    // in the frame at column 20. Rows 100 to 200 lie wholly past the 6 rows, so both edges become
    // 7FFFh and the region covers the bottom frame, row 6.
    ASSERT_EQ(HotAdd(w, 0, 2, 25, 2, record, EV_LEFT_DOWN, &first), 0);
    EXPECT_EQ(w->hotRegions->right, 0x7FFF);
    ASSERT_EQ(HotAdd(w, 3, 100, 3, 200, record, EV_LEFT_DOWN, &second), 0);
    EXPECT_EQ(w->hotRegions->top, 0x7FFF);
    EXPECT_EQ(w->hotRegions->bottom, 0x7FFF);

    Event onRightFrame = eventAt(EV_LEFT_DOWN, 30, 7);
    EXPECT_EQ(onRightFrame.col, 20);
    EXPECT_NE(HotFind(&onRightFrame), nullptr);
    EXPECT_EQ(onRightFrame.data, &first);
    Event onBottomFrame = eventAt(EV_LEFT_DOWN, 13, 11);
    EXPECT_NE(HotFind(&onBottomFrame), nullptr);
    EXPECT_EQ(onBottomFrame.data, &second);
    Event onLeftFrame = eventAt(EV_LEFT_DOWN, 9, 7);
    EXPECT_EQ(onLeftFrame.col, -1);
    EXPECT_EQ(HotFind(&onLeftFrame), nullptr);
}

TEST_F(HotRegionTest, CountedEdgesFollowTheVisibleEdge) {
    Window* w = openWindow(10, 5, 20, 6);
    // 7FFEh is the last visible column, 7FFDh the one before it.
    ASSERT_EQ(HotAdd(w, 0x7FFD, 0, 0x7FFE, 0x7FFE, record, EV_LEFT_DOWN, &first), 0);
    // With 20 by 6 cells visible, 7FFDh and 7FFEh stand for columns 18 and 19, and row 7FFEh for
    // row 5. Screen columns 28 and 29 match; 27 is content column 17 and does not.
    Event last = eventAt(EV_LEFT_DOWN, 29, 10);
    EXPECT_NE(HotFind(&last), nullptr);
    Event beforeLast = eventAt(EV_LEFT_DOWN, 28, 5);
    EXPECT_NE(HotFind(&beforeLast), nullptr);
    Event tooFarLeft = eventAt(EV_LEFT_DOWN, 27, 5);
    EXPECT_EQ(HotFind(&tooFarLeft), nullptr);
    Event noWindow = eventAt(EV_LEFT_DOWN, 0, 0);
    EXPECT_EQ(noWindow.window, nullptr);
    EXPECT_EQ(HotFind(&noWindow), nullptr);
}

// A callback that looks for a region at its own event while it runs.
HotRegion* foundInside = nullptr;
int findAgain(Event* ev) {
    foundInside = HotFind(ev);
    return 0;
}

TEST_F(HotRegionTest, BusyRegionIsSkippedWhileItsCallbackRuns) {
    Window* w = openWindow(10, 5, 20, 6);
    ASSERT_EQ(HotAdd(w, 0, 0, 5, 5, record, EV_LEFT_DOWN, &second), 0);
    HotRegion* lower = w->hotRegions;
    ASSERT_EQ(HotAdd(w, 0, 0, 5, 5, findAgain, EV_LEFT_DOWN, &first), 0);
    HotRegion* upper = w->hotRegions;
    // Both regions cover the same cells and the newer one runs. The HotFind inside its callback
    // gets the older region, because busy hides the running one; without that, a callback that
    // dispatched its event again would call itself.
    Event ev = eventAt(EV_LEFT_DOWN, 11, 6);
    EXPECT_EQ(HotDispatch(&ev), 1);
    EXPECT_EQ(foundInside, lower);
    EXPECT_EQ(upper->busy, 0) << "busy is restored after the callback";
}

int destroyOwnWindow(Event* ev) {
    WinDestroy(ev->window);
    return 0;
}

TEST_F(HotRegionTest, CallbackMayDestroyItsWindow) {
    Window* keep = openWindow(40, 5, 10, 4);
    Window* w = openWindow(10, 5, 20, 6);
    ASSERT_EQ(HotAdd(w, 0, 0, 5, 5, destroyOwnWindow, EV_LEFT_DOWN, nullptr), 0);
    Event ev = eventAt(EV_LEFT_DOWN, 11, 6);
    // The callback destroys the window whose list holds the region being dispatched, so
    // HotDispatch must not rely on either once the callback returns, not even to restore busy.
    EXPECT_EQ(HotDispatch(&ev), 1);
    EXPECT_EQ(WinIsValid(w), 0);
    EXPECT_EQ(WinIsValid(keep), 1);
}

} // namespace
