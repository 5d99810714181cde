#pragma once
// A fixture for input tests on the virtual display: everything of the screen fixture, plus
// the input side's library-wide state (key and event queues, mouse, hooks, insert mode) put
// back as a fresh program would have it after each test.

#include "screen_fixture.h"

#include "testsupport/input_queues.h"
#include "winlib/winlib.h"

#include <vector>

class InputTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        savedGet = hookGetEvent;
        savedUnget = hookUngetEvent;
        savedDispatch = hookDispatch;
        testsupport::drainInputQueues();
    }

    void TearDown() override {
        testsupport::drainInputQueues();
        if (mouseEventsOn) {
            MouseStop();
        }
        hookGetEvent = savedGet;
        hookUngetEvent = savedUnget;
        hookDispatch = savedDispatch;
        insertMode = false;
        ScreenTest::TearDown();
    }

    // Turns the mouse on with the pointer at a cell, and forgets the events that made.
    void startMouse(int col = 0, int row = 0) {
        ASSERT_EQ(MouseStart(), 0);
        vp.pushMove(col, row);
        MousePoll();
        testsupport::drainInputQueues();
    }

    // A shown window with a single-line frame whose interior is at (left, top).
    Window* openWindow(int left, int top, int width, int height, uint8_t fill = 0x70) {
        Frame f = frameOf(0x0000);
        return WinCreate(left, top, width, height, width, height, &f, fill, 1, 1);
    }

    // Every event in the queue, oldest first.
    static std::vector<Event> takeAll() {
        std::vector<Event> out;
        Event ev;
        while (EventTake(&ev)) {
            out.push_back(ev);
        }
        return out;
    }

    static std::vector<uint16_t> codesOf(const std::vector<Event>& events) {
        std::vector<uint16_t> codes;
        for (const Event& e : events) {
            codes.push_back(e.code);
        }
        return codes;
    }

    GetEventHook savedGet = nullptr;
    EventHook savedUnget = nullptr;
    EventHook savedDispatch = nullptr;
};
