// Mouse events, the event queue, the field editor's hooks, and hot regions with dispatch.

#include "winlib/input_internal.h"
#include "winlib/platform.h"
#include "winlib/winlib.h"

#include <new>
#include <utility>

Event lastEvent;
GetEventHook hookGetEvent = [](Event*) -> uint16_t { return KbdGetKey(); };
EventHook hookUngetEvent = NoOpHook;
EventHook hookDispatch = nullptr;

int NoOpHook(Event*) {
    return 0;
}

namespace {

// A circular queue of 16 events, kept like the key queue: head equal to tail means empty
// unless `full` is set.
struct EventQueue {
    static constexpr int SIZE = 16;
    Event events[SIZE];
    int head = 0;
    int tail = 0;
    bool full = false;

    bool empty() const { return head == tail && !full; }
};

EventQueue eventQueue;

// Screen cell of the pointer when the latest mouse event was queued.
int lastCellCol = 0;
int lastCellRow = 0;

int16_t cellColOf(int16_t x) {
    return static_cast<int16_t>(x / (cellWidth ? cellWidth : 8));
}
int16_t cellRowOf(int16_t y) {
    return static_cast<int16_t>(y / (cellHeight ? cellHeight : 8));
}

bool appendEvent(const Event& ev) {
    if (eventQueue.full) {
        return false;
    }
    eventQueue.events[eventQueue.tail] = ev;
    eventQueue.tail = (eventQueue.tail + 1) % EventQueue::SIZE;
    eventQueue.full = eventQueue.tail == eventQueue.head;
    return true;
}

// Queues a mouse event made at pixel (x, y); dropped when the queue is full.
void queueMouseEvent(uint16_t code, uint16_t count, int16_t x, int16_t y) {
    if (eventQueue.full) {
        return;
    }
    Event ev;
    EventLocate(&ev, x, y);
    ev.code = code;
    ev.clicks = count;
    int16_t nowX = 0, nowY = 0;
    ev.buttons = MouseGetState(&nowX, &nowY);
    lastCellCol = cellColOf(nowX);
    lastCellRow = cellRowOf(nowY);
    appendEvent(ev);
}

// Maps a screen offset from the view's edge to a content coordinate: inside the view it is
// shifted by the scroll offset; past the far edge it counts from the content's far edge (so
// the frame beyond the content is `contentSize`); before the near edge it stays negative.
int16_t contentCoord(int offset, int size, int scroll, int contentSize) {
    if (offset >= 0 && offset < size) {
        return static_cast<int16_t>(offset + scroll);
    }
    if (offset >= size) {
        return static_cast<int16_t>(offset - size + contentSize);
    }
    return static_cast<int16_t>(offset);
}

// Stores a region coordinate: at or past the content edge (below 7000h) becomes 7FFFh.
int16_t encodeEdge(int v, int contentSize) {
    if (v >= contentSize && v < 0x7000) {
        return 0x7FFF;
    }
    return static_cast<int16_t>(v);
}

// Turns a stored region coordinate back into a content coordinate for one event.
int decodeEdge(int v, int size, int scroll, int contentSize, bool eventOutsideOtherAxis) {
    if (v == 0x7FFF) {
        return contentSize;
    }
    if (v >= 0x7000) {
        return size + scroll - (0x7FFF - v);
    }
    if (eventOutsideOtherAxis && v >= 0) {
        return v + scroll;
    }
    return v;
}

bool regionInList(const Window* w, const HotRegion* r) {
    for (const HotRegion* p = w->hotRegions; p; p = p->next) {
        if (p == r) {
            return true;
        }
    }
    return false;
}

} // namespace

void EventLocate(Event* ev, int16_t x, int16_t y) {
    ev->time = ClockMillis();
    int c = cellColOf(x);
    int r = cellRowOf(y);
    ev->window = WinAtPoint(c, r);
    if (ev->window) {
        const WindowView* v = ev->window->view;
        ev->col = contentCoord(c - v->left, v->width, v->scrollCol, v->contentWidth);
        ev->row = contentCoord(r - v->top, v->height, v->scrollRow, v->contentHeight);
    } else {
        ev->col = -1;
        ev->row = -1;
    }
    ev->x = x;
    ev->y = y;
}

int MousePoll() {
    if (!mouseEventsOn) {
        return eventQueue.empty() ? 0 : 1;
    }
    static const uint16_t bits[3] = {1, 2, 4};
    int buttons = buttonCount > 2 ? 3 : (buttonCount > 1 ? 2 : 1);
    // The presses of every button are queued first, then the releases.
    static const struct {
        uint16_t kind;
        uint16_t (*info)(uint16_t button, uint16_t* count, int16_t* x, int16_t* y);
    } reports[2] = {{EV_PRESS, MousePressInfo}, {EV_RELEASE, MouseReleaseInfo}};
    for (const auto& report : reports) {
        for (int i = 0; i < buttons; ++i) {
            uint16_t count = 0;
            int16_t x = 0, y = 0;
            report.info(bits[i], &count, &x, &y);
            if (count != 0) {
                queueMouseEvent(static_cast<uint16_t>(report.kind | bits[i]), count, x, y);
            }
        }
    }
    int16_t x = 0, y = 0;
    uint16_t status = MouseGetState(&x, &y);
    if (cellColOf(x) != lastCellCol || cellRowOf(y) != lastCellRow) {
        if (status & 1) {
            queueMouseEvent(EV_LEFT_DRAG, 0, x, y);
        }
        if (status & 2) {
            queueMouseEvent(EV_RIGHT_DRAG, 0, x, y);
        }
        if (status & 4) {
            queueMouseEvent(EV_MIDDLE_DRAG, 0, x, y);
        }
        if ((status & 7) == 0) {
            queueMouseEvent(EV_MOVE, 0, x, y);
        }
    }
    return eventQueue.empty() ? 0 : 1;
}

uint16_t EventTake(Event* ev) {
    if (eventQueue.empty()) {
        return 0;
    }
    *ev = eventQueue.events[eventQueue.head];
    eventQueue.head = (eventQueue.head + 1) % EventQueue::SIZE;
    eventQueue.full = false;
    return ev->code;
}

uint16_t EventWait(Event* ev) {
    for (;;) {
        if (MousePoll()) {
            return EventTake(ev);
        }
        if (KbdPoll()) {
            return KbdGetKey();
        }
        platform().waitForInput();
    }
}

int EventUnget(Event* ev) {
    if (!ev || eventQueue.full) {
        return -1;
    }
    eventQueue.head = (eventQueue.head + EventQueue::SIZE - 1) % EventQueue::SIZE;
    eventQueue.events[eventQueue.head] = *ev;
    eventQueue.full = eventQueue.head == eventQueue.tail;
    return ev->code;
}

int EventPost(uint16_t code, Event* ev) {
    if (!ev) {
        return -1;
    }
    ev->code = code;
    if (ev->time == 0) {
        ev->time = ClockMillis();
    }
    return appendEvent(*ev) ? code : -1;
}

int HotAdd(Window* w, int left, int top, int right, int bottom, HotCallback callback, uint16_t code,
           void* data) {
    if (!WinIsValid(w)) {
        LibSetError(ERR_BAD_WINDOW);
        return -1;
    }
    if (right < left) {
        std::swap(left, right);
    }
    if (bottom < top) {
        std::swap(top, bottom);
    }
    auto* r = new (std::nothrow) HotRegion;
    if (!r) {
        LibSetError(ERR_RECORD_MEMORY);
        return -1;
    }
    const WindowView* v = w->view;
    r->left = encodeEdge(left, v->contentWidth);
    r->right = encodeEdge(right, v->contentWidth);
    r->top = encodeEdge(top, v->contentHeight);
    r->bottom = encodeEdge(bottom, v->contentHeight);
    r->code = code;
    r->data = data;
    r->callback = callback;
    r->next = w->hotRegions;
    w->hotRegions = r;
    InputAttachHook();
    return 0;
}

HotRegion* HotFind(Event* ev) {
    if (!ev || !ev->window || !WinIsValid(ev->window)) {
        return nullptr;
    }
    const WindowView* v = ev->window->view;
    int dc = ev->col - v->scrollCol;
    int dr = ev->row - v->scrollRow;
    bool outsideCols = dc < 0 || dc >= v->width;
    bool outsideRows = dr < 0 || dr >= v->height;
    for (HotRegion* r = ev->window->hotRegions; r; r = r->next) {
        if (r->code != ev->code || r->busy != 0) {
            continue;
        }
        int left = decodeEdge(r->left, v->width, v->scrollCol, v->contentWidth, outsideRows);
        int right = decodeEdge(r->right, v->width, v->scrollCol, v->contentWidth, outsideRows);
        int top = decodeEdge(r->top, v->height, v->scrollRow, v->contentHeight, outsideCols);
        int bottom = decodeEdge(r->bottom, v->height, v->scrollRow, v->contentHeight, outsideCols);
        if (left <= ev->col && ev->col <= right && top <= ev->row && ev->row <= bottom) {
            ev->data = r->data;
            return r;
        }
    }
    return nullptr;
}

int HotDispatch(Event* ev) {
    HotRegion* r = HotFind(ev);
    if (!r || !r->callback || r->busy != 0) {
        return 0;
    }
    int16_t busy = ++r->busy;
    HotCallback callback = r->callback;
    Window* w = ev->window;
    callback(ev);
    // The callback may have destroyed its window or removed its own region.
    if (WinIsValid(w) && regionInList(w, r) && r->busy == busy && r->callback == callback) {
        --r->busy;
    }
    return 1;
}

void InputReleaseWindow(Window* w) {
    while (HotRegion* r = w->hotRegions) {
        w->hotRegions = r->next;
        delete r;
    }
    while (Control* c = w->controls) {
        w->controls = c->next;
        delete[] c->label;
        delete c;
    }
}

void InputAttachHook() {
    winReleaseInputsHook = InputReleaseWindow;
}
