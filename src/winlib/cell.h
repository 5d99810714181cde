#pragma once
// One character cell of the text screen: the character code, then its attribute byte
// (background * 16 + foreground, 08h bright foreground, 80h blink or bright background).
// Every screen and window buffer of the window library is a row-major array of cells.

#include <cstdint>

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(sizeof(Cell) == 2, "a cell is two bytes, as in text display memory");
