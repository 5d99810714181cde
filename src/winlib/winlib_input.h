#pragma once
// The window library's input side: key codes, the keyboard queue, the clock, the mouse driver
// wrappers, events and hot regions, push buttons, check boxes, radio buttons and input fields.
// Included at the end of winlib/winlib.h; include that header rather than this one.

#include <cstdint>

// ncurses defines some of the same key names as macros; keep its definitions out of the way
// while ours are declared, and give them back afterwards so terminal code still sees them.
#pragma push_macro("KEY_BACKSPACE")
#pragma push_macro("KEY_ENTER")
#pragma push_macro("KEY_HOME")
#pragma push_macro("KEY_UP")
#pragma push_macro("KEY_LEFT")
#pragma push_macro("KEY_RIGHT")
#pragma push_macro("KEY_END")
#pragma push_macro("KEY_DOWN")
#undef KEY_BACKSPACE
#undef KEY_ENTER
#undef KEY_HOME
#undef KEY_UP
#undef KEY_LEFT
#undef KEY_RIGHT
#undef KEY_END
#undef KEY_DOWN

// Key codes: a character is its code 1..255 (high byte 0); an extended key is its keyboard
// scan code in the high byte (low byte 0). Mouse and control events share the same 16-bit
// space with the codes 0xF0xx, which no key produces.
constexpr uint16_t KEY_BACKSPACE = 8;
constexpr uint16_t KEY_TAB = 9;
constexpr uint16_t KEY_ENTER = 13;
constexpr uint16_t KEY_ESC = 27;
constexpr uint16_t KEY_SPACE = 32;
constexpr uint16_t KEY_SHIFT_TAB = 0x0F00;
constexpr uint16_t KEY_F1 = 0x3B00;
constexpr uint16_t KEY_HOME = 0x4700;
constexpr uint16_t KEY_UP = 0x4800;
constexpr uint16_t KEY_LEFT = 0x4B00;
constexpr uint16_t KEY_RIGHT = 0x4D00;
constexpr uint16_t KEY_END = 0x4F00;
constexpr uint16_t KEY_DOWN = 0x5000;
constexpr uint16_t KEY_INS = 0x5200;
constexpr uint16_t KEY_DEL = 0x5300;
constexpr uint16_t KEY_CTRL_LEFT = 0x7300;
constexpr uint16_t KEY_CTRL_RIGHT = 0x7400;
constexpr uint16_t KEY_CTRL_END = 0x7500;
constexpr uint16_t KEY_CTRL_PGDN = 0x7600;
constexpr uint16_t KEY_CTRL_HOME = 0x7700;
constexpr uint16_t KEY_CTRL_PGUP = 0x8400;

#pragma pop_macro("KEY_BACKSPACE")
#pragma pop_macro("KEY_ENTER")
#pragma pop_macro("KEY_HOME")
#pragma pop_macro("KEY_UP")
#pragma pop_macro("KEY_LEFT")
#pragma pop_macro("KEY_RIGHT")
#pragma pop_macro("KEY_END")
#pragma pop_macro("KEY_DOWN")
