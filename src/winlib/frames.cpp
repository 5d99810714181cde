// Frames of line characters with merged junctions, edge titles, corner and top-edge
// overrides, and drop shadows.

#include "winlib/winlib_internal.h"

#include <cstring>

// top, top-right, right, bottom-right, bottom, bottom-left, left, top-left. Entries 0..15:
// bit 0 left side double, bit 1 bottom, bit 2 right, bit 3 top; 16 is a block frame.
const uint8_t boxTable[17][8] = {
    {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA},
    {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xD3, 0xBA, 0xD6},
    {0xC4, 0xBF, 0xB3, 0xBE, 0xCD, 0xD4, 0xB3, 0xDA},
    {0xC4, 0xBF, 0xB3, 0xBE, 0xCD, 0xC8, 0xBA, 0xD6},
    {0xC4, 0xB7, 0xBA, 0xBD, 0xC4, 0xC0, 0xB3, 0xDA},
    {0xC4, 0xB7, 0xBA, 0xBD, 0xC4, 0xD3, 0xBA, 0xD6},
    {0xC4, 0xB7, 0xBA, 0xBC, 0xCD, 0xD4, 0xB3, 0xDA},
    {0xC4, 0xB7, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xD6},
    {0xCD, 0xB8, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xD5},
    {0xCD, 0xB8, 0xB3, 0xD9, 0xC4, 0xD3, 0xBA, 0xC9},
    {0xCD, 0xB8, 0xB3, 0xBE, 0xCD, 0xD4, 0xB3, 0xD5},
    {0xCD, 0xB8, 0xB3, 0xBE, 0xCD, 0xC8, 0xBA, 0xC9},
    {0xCD, 0xBB, 0xBA, 0xBD, 0xC4, 0xC0, 0xB3, 0xD5},
    {0xCD, 0xBB, 0xBA, 0xBD, 0xC4, 0xD3, 0xBA, 0xC9},
    {0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xD4, 0xB3, 0xD5},
    {0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xC9},
    {0xDF, 0xDB, 0xDB, 0xDB, 0xDC, 0xDB, 0xDB, 0xDB},
};

namespace {

// The order is that of the columns of boxTable, and FrameDraw indexes its eight chosen characters
// with these names, so enum and table must change together.
enum BoxPos { TOP, TOP_RIGHT, RIGHT, BOTTOM_RIGHT, BOTTOM, BOTTOM_LEFT, LEFT, TOP_LEFT };

// Arms of B3h..DAh, one hex digit each: up, right, down, left (0 none, 1 single, 3 double).
const uint16_t lineArms[0xDA - 0xB3 + 1] = {
    0x1010, 0x1011, 0x1013, 0x3031, 0x0031, 0x0013, 0x3033, 0x3030, // B3..BA
    0x0033, 0x3003, 0x3001, 0x1003, 0x0011, 0x1100, 0x1101, 0x0111, // BB..C2
    0x1110, 0x0101, 0x1111, 0x1310, 0x3130, 0x3300, 0x0330, 0x3303, // C3..CA
    0x0333, 0x3330, 0x0303, 0x3333, 0x1303, 0x3101, 0x0313, 0x0131, // CB..D2
    0x3100, 0x1300, 0x0310, 0x0130, 0x3131, 0x1313, 0x1001, 0x0110, // D3..DA
};

bool isLineChar(uint8_t ch) {
    return ch >= 0xB3 && ch <= 0xDA;
}

// Searches lineArms for an exact match: 0x0110 is found at index 39 and gives DAh. Arms that no
// character has give 0, and so does an empty set, as no entry is 0.
uint8_t charWithArms(uint16_t arms) {
    for (int i = 0; i <= 0xDA - 0xB3; ++i) {
        if (lineArms[i] == arms) {
            return static_cast<uint8_t>(0xB3 + i);
        }
    }
    return 0;
}

// One axis of a merge: `a` and `b` are the two opposite arms of the new character (up and
// down, or right and left), `oldA` and `oldB` those of the old one.
void mergeAxis(uint16_t& a, uint16_t& b, uint16_t oldA, uint16_t oldB) {
    // Where the new character has one arm of the axis, the old one may supply the other only at
    // the same weight, so a line does not turn from single to double inside the cell.
    if (b && !a) {
        if (oldA == b) {
            a = oldA;
        }
    } else if (a && !b) {
        if (oldB == a) {
            b = oldB;
        }
    } else if (!a && !b) {
        // The new character has nothing on this axis, so the old line passes through: C4h drawn
        // over B3h gains the up and down arms, making 0x1111, which is C5h.
        a = oldA;
        b = oldB;
    }
}

// The arms of the old character that stay when an edge is drawn over it: the arm pointing
// into the window is dropped.
const uint16_t edgeKeepMask[5] = {0x3333, 0x3303, 0x3330, 0x0333, 0x3033};

uint8_t readCell(Cell* target, int col, int row) {
    Cell* at = CellAddr(target, col, row, screenCols);
    // Cells of videoMem are fetched through moveCellsHook into a local copy; those of another
    // target are read in place.
    if (target != videoMem) {
        return at->ch;
    }
    Cell c;
    moveCellsHook(&c, at, 1);
    return c.ch;
}

} // namespace

// The range test also keeps the index inside lineArms; 0 means the character has no arms to merge.
uint16_t LineArms(uint8_t ch) {
    return isLineChar(ch) ? lineArms[ch - 0xB3] : 0;
}

// Merges the vertical and horizontal axes separately. Arms of the new character are kept and old
// ones only fill gaps. The masked result is tried first, then the whole one, and a space is the
// last resort when neither matches a character.
uint8_t LineMerge(uint16_t oldArms, uint16_t newArms, uint16_t mask) {
    auto arm = [](uint16_t v, int shift) { return uint16_t((v >> shift) & 0xF); };
    uint16_t up = arm(newArms, 12), right = arm(newArms, 8), down = arm(newArms, 4),
             left = arm(newArms, 0);
    mergeAxis(up, down, arm(oldArms, 12), arm(oldArms, 4));
    mergeAxis(right, left, arm(oldArms, 8), arm(oldArms, 0));
    uint16_t result = uint16_t(up << 12 | right << 8 | down << 4 | left);
    if (uint8_t ch = charWithArms(result & mask)) {
        return ch;
    }
    if (uint8_t ch = charWithArms(result)) {
        return ch;
    }
    return 0x20;
}

// Merges only when the cell already holds a different line character; otherwise `ch` is written as
// it is. `edge` must be 0..4, as it indexes edgeKeepMask, and 0 keeps all the old arms. For
// example, C4h as a top edge (1) over B3h cuts 0x1010 to 0x1000 and merges to 0x1101, C1h, so the
// old line ends at the frame instead of entering the window.
void ScrPutLineChar(Cell* target, int col, int row, uint8_t ch, uint8_t attr, int edge) {
    uint8_t old = readCell(target, col, row);
    uint8_t result = ch;
    if (isLineChar(old) && old != ch && isLineChar(ch)) {
        result = LineMerge(LineArms(old) & edgeKeepMask[edge], LineArms(ch), 0x3333);
    }
    ScrPutCell(target, col, row, screenCols, result, attr);
}

void FrameEdge(Cell* target, int col0, int row0, int col1, int row1, uint8_t ch, uint8_t attr,
               const char* title, uint8_t titleAttr, uint8_t align, bool merge, int edge) {
    // A side edge one cell high also counts as horizontal; its columns are equal too, so the same
    // single cell is drawn.
    bool horizontal = row0 == row1;
    int s = horizontal ? col0 : row0;
    int e = horizontal ? col1 : row1;
    int n = e - s + 1;
    int len = title ? int(std::strlen(title)) : 0;
    // One past the last cell keeps `t` negative throughout the loop. A title longer than the edge
    // is therefore left out whole, not cut.
    int titleStart = e + 1; // no title
    if (title && len <= n) {
        // With this setting on, a title that fits passes its attribute to the line cells of its
        // edge as well.
        if (LibSettings[SET_TITLE_COLOURS_EDGE] != 0) {
            attr = titleAttr;
        }
        // Centring rounds toward the start: 5 characters on 10 cells leave 2 cells before and 3
        // after.
        titleStart = align == ALIGN_START ? s
                     : align == ALIGN_END ? s + n - len
                                          : s + (n - len) / 2;
    }
    for (int p = s; p <= e; ++p) {
        int col = horizontal ? p : col0;
        int row = horizontal ? row0 : p;
        int t = p - titleStart;
        if (t >= 0 && t < len) {
            ScrPutCell(target, col, row, screenCols, static_cast<uint8_t>(title[t]), titleAttr);
        } else if (merge) {
            ScrPutLineChar(target, col, row, ch, attr, edge);
        } else {
            ScrPutCell(target, col, row, screenCols, ch, attr);
        }
    }
}

int FrameDraw(Cell* target, Window* w) {
    if (!w->frame || w->frame->style == FRAME_NONE) {
        return 0;
    }
    const Frame& f = *w->frame;
    const WindowView& v = *w->view;
    uint8_t chars[8];
    // A style of 1..FFh is itself the character for all eight positions. Otherwise the high byte
    // picks the boxTable row, so 0x0300 gives row 3, and a value above 16 falls back to row 0 to
    // stay inside the table.
    if (f.style >= 0x0001 && f.style <= 0x00FF) {
        std::memset(chars, f.style, sizeof chars);
    } else {
        std::memcpy(chars, boxTable[(f.style >> 8) <= 16 ? f.style >> 8 : 0], sizeof chars);
    }
    MouseBatch batch(v.visible);
    // The frame lies one cell outside the view: left 5 and width 10 put its sides in columns 4 and
    // 15, with the top and bottom edges filling 5..14.
    const int L = v.left - 1, R = v.left + v.width, T = v.top - 1, B = v.top + v.height;
    const bool merge = LibSettings[SET_MERGE_FRAME_LINES] != 0;

    struct Corner {
        int col, row;
        uint16_t override;
        uint8_t ch;
    } corners[4] = {{L, T, f.cornerTopLeft, chars[TOP_LEFT]},
                    {R, T, f.cornerTopRight, chars[TOP_RIGHT]},
                    {R, B, f.cornerBottomRight, chars[BOTTOM_RIGHT]},
                    {L, B, f.cornerBottomLeft, chars[BOTTOM_LEFT]}};
    for (const Corner& c : corners) {
        // An override word has the character in its low byte and the attribute in its high byte.
        // It is written without merging, and 0 means there is none.
        if (c.override) {
            ScrPutCell(target, c.col, c.row, screenCols, uint8_t(c.override & 0xFF),
                       uint8_t(c.override >> 8));
        } else if (merge) {
            ScrPutLineChar(target, c.col, c.row, c.ch, f.frameAttr, 0);
        } else {
            ScrPutCell(target, c.col, c.row, screenCols, c.ch, f.frameAttr);
        }
    }

    // The edges stop short of the corners, so they leave corner overrides intact. The last
    // argument, 1 to 4 clockwise from the top, selects the old arm that edgeKeepMask drops.
    FrameEdge(target, v.left, T, R - 1, T, chars[TOP], f.frameAttr, f.title[EDGE_TOP],
              f.titleAttr[EDGE_TOP], f.titleAlign[EDGE_TOP], merge, 1);
    auto topOverride = [&](uint16_t word, int col) {
        if (!word) {
            return;
        }
        uint8_t attr = uint8_t(word >> 8);
        // With the setting on and a top title present, an override in the frame's own attribute
        // takes the title's; one with a different attribute keeps it.
        if (LibSettings[SET_TITLE_COLOURS_EDGE] != 0 && attr == f.frameAttr && f.title[EDGE_TOP]) {
            attr = f.titleAttr[EDGE_TOP];
        }
        ScrPutCell(target, col, T, screenCols, uint8_t(word & 0xFF), attr);
    };
    // The overrides must follow the top edge, because they replace cells it has just written.
    topOverride(f.topFirst, v.left);
    // The width tests keep a later override off the cell of topFirst: R - 1 equals v.left at width
    // 1, and R - 2 does at width 2.
    if (v.width > 1) {
        topOverride(f.topLast, R - 1);
    }
    if (v.width > 2) {
        topOverride(f.topLastButOne, R - 2);
    }

    FrameEdge(target, R, v.top, R, B - 1, chars[RIGHT], f.frameAttr, f.title[EDGE_RIGHT],
              f.titleAttr[EDGE_RIGHT], f.titleAlign[EDGE_RIGHT], merge, 2);
    FrameEdge(target, v.left, B, R - 1, B, chars[BOTTOM], f.frameAttr, f.title[EDGE_BOTTOM],
              f.titleAttr[EDGE_BOTTOM], f.titleAlign[EDGE_BOTTOM], merge, 3);
    FrameEdge(target, L, v.top, L, B - 1, chars[LEFT], f.frameAttr, f.title[EDGE_LEFT],
              f.titleAttr[EDGE_LEFT], f.titleAlign[EDGE_LEFT], merge, 4);
    return 0;
}

int ShadowDraw(Cell* target, Window* w) {
    if (!w->frame || w->frame->shadowSides == 0) {
        return 0;
    }
    const Frame& f = *w->frame;
    ShadowGeometry g = WinShadowGeometry(w);
    MouseBatch batch(w->view->visible);
    // A nonzero character replaces the cells outright; 0 passes them to ScrTintCells with the
    // shadow's attribute and mask instead, with no character to write.
    auto put = [&](int col, int row, uint8_t ch, int count) {
        if (ch) {
            for (int i = 0; i < count; ++i) {
                ScrPutCell(target, col + i, row, screenCols, ch, f.shadowAttr);
            }
        } else {
            ScrTintCells(target, col, row, screenCols, f.shadowAttr, f.shadowMask, count);
        }
    };
    for (int row = g.vTop; row <= g.vBottom; ++row) {
        put(g.vCol, row, f.shadowVChar, 1);
    }
    // Both ends are inclusive, hence the + 1: columns 3 to 7 make 5 cells.
    put(g.hLeft, g.hRow, f.shadowHChar, g.hRight - g.hLeft + 1);
    put(g.vCol, g.hRow, f.shadowCornerChar, 1);
    return 0;
}
