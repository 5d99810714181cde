#include "winlib/key_decoder.h"

#include "winlib/winlib_input.h"

#include <charconv>
#include <system_error>

namespace {

constexpr uint8_t ESC = 27;

// Scan codes of the keys that the xterm sequences name. The modifier-specific ones follow the
// enhanced PC keyboard: Ctrl+Up 8Dh, Ctrl+Down 91h, Ctrl+Ins 92h, Ctrl+Del 93h.
constexpr uint16_t KEY_PGUP = 0x4900;
constexpr uint16_t KEY_PGDN = 0x5100;
constexpr uint16_t KEY_CTRL_UP = 0x8D00;
constexpr uint16_t KEY_CTRL_DOWN = 0x9100;
constexpr uint16_t KEY_CTRL_INS = 0x9200;
constexpr uint16_t KEY_CTRL_DEL = 0x9300;

// F1..F10 are 3Bh..44h; F11 and F12 are 85h and 86h.
uint16_t functionKey(int n) {
    if (n >= 1 && n <= 10) {
        return static_cast<uint16_t>((0x3A + n) << 8);
    }
    if (n == 11 || n == 12) {
        return static_cast<uint16_t>((0x85 + n - 11) << 8);
    }
    return 0;
}

// The Ctrl variant of a cursor or editing key, or 0 when the PC keyboard has none.
uint16_t withCtrl(uint16_t key) {
    switch (key) {
    case KEY_LEFT:
        return KEY_CTRL_LEFT;
    case KEY_RIGHT:
        return KEY_CTRL_RIGHT;
    case KEY_HOME:
        return KEY_CTRL_HOME;
    case KEY_END:
        return KEY_CTRL_END;
    case KEY_PGUP:
        return KEY_CTRL_PGUP;
    case KEY_PGDN:
        return KEY_CTRL_PGDN;
    case KEY_UP:
        return KEY_CTRL_UP;
    case KEY_DOWN:
        return KEY_CTRL_DOWN;
    case KEY_INS:
        return KEY_CTRL_INS;
    case KEY_DEL:
        return KEY_CTRL_DEL;
    default:
        return key;
    }
}

// The key named by a CSI or SS3 final letter (A..D cursor keys, H Home, F End, Z Shift+Tab,
// P..S F1..F4), or 0.
uint16_t letterKey(char final) {
    switch (final) {
    case 'A':
        return KEY_UP;
    case 'B':
        return KEY_DOWN;
    case 'C':
        return KEY_RIGHT;
    case 'D':
        return KEY_LEFT;
    case 'H':
        return KEY_HOME;
    case 'F':
        return KEY_END;
    case 'Z':
        return KEY_SHIFT_TAB;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return functionKey(final - 'P' + 1);
    default:
        return 0;
    }
}

// The key named by the number of a "CSI n ~" sequence, or 0.
uint16_t tildeKey(int n) {
    switch (n) {
    case 1:
    case 7:
        return KEY_HOME;
    case 2:
        return KEY_INS;
    case 3:
        return KEY_DEL;
    case 4:
    case 8:
        return KEY_END;
    case 5:
        return KEY_PGUP;
    case 6:
        return KEY_PGDN;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return functionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return functionKey(n - 11);
    case 23:
    case 24:
        return functionKey(n - 12);
    default:
        return 0;
    }
}

// Applies an xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl) to a key.
uint16_t applyModifier(uint16_t key, int modifier) {
    if (modifier > 1 && ((modifier - 1) & 4) != 0) {
        return withCtrl(key);
    }
    if (modifier > 1 && ((modifier - 1) & 1) != 0 && key == KEY_TAB) {
        return KEY_SHIFT_TAB;
    }
    return key;
}

// The mouse button bit of an X10/SGR button number (0 left, 1 middle, 2 right).
uint16_t buttonBit(int number) {
    switch (number & 3) {
    case 0:
        return 1;
    case 1:
        return 4;
    case 2:
        return 2;
    default:
        return 0;
    }
}

// Turns an X10/SGR button code into a report kind and button; false for wheel reports.
bool mouseFromCode(int code, bool sgrRelease, TermMouseReport& m) {
    if ((code & 64) != 0) {
        return false; // wheel: nothing on a DOS mouse stands for it
    }
    m.button = buttonBit(code);
    if ((code & 32) != 0) {
        m.kind = TermMouseReport::Motion;
    } else if (sgrRelease || (code & 3) == 3) {
        m.kind = TermMouseReport::Release;
    } else {
        m.kind = TermMouseReport::Press;
    }
    return true;
}

// The key named by the final byte of a keypad sequence in application mode (SS3 or CSI
// M, X, j..y): Enter, '=' and the keypad's operators and digits type what the keys show.
uint16_t keypadKey(char final) {
    if (final == 'M') {
        return KEY_ENTER;
    }
    if (final == 'X') {
        return '=';
    }
    if (final >= 'j' && final <= 'y') {
        return static_cast<uint8_t>("*+,-./0123456789"[final - 'j']);
    }
    return 0;
}

} // namespace

KeyDecoder::KeyDecoder() = default;

void KeyDecoder::mapTerminalKey(int termKey, uint16_t dosKey) {
    termKeys_[termKey] = dosKey;
}

void KeyDecoder::setCodePage(const char32_t (&glyphs)[256]) {
    fromUnicode_.clear();
    for (int code = 255; code >= 1; --code) {
        fromUnicode_[glyphs[code]] = static_cast<uint8_t>(code);
    }
    // ASCII always stands for itself, whatever glyph the table shows for the control range.
    for (char32_t c = 32; c < 127; ++c) {
        fromUnicode_[c] = static_cast<uint8_t>(c);
    }
}

void KeyDecoder::feed(int unit) {
    if (unit >= 256) {
        // A key the terminal library recognised ends any sequence it interrupted.
        seq_.clear();
        utfLeft_ = 0;
        auto it = termKeys_.find(unit);
        if (it != termKeys_.end() && it->second != 0) {
            emitKey(it->second);
        }
        return;
    }
    if (unit >= 0) {
        feedByte(static_cast<uint8_t>(unit));
    }
}

void KeyDecoder::feedBytes(const std::string& bytes) {
    for (char c : bytes) {
        feed(static_cast<uint8_t>(c));
    }
}

void KeyDecoder::flush() {
    if (seq_.size() == 1) {
        emitKey(KEY_ESC);
    }
    seq_.clear();
    utfLeft_ = 0;
}

bool KeyDecoder::take(DecodedInput& out) {
    if (out_.empty()) {
        return false;
    }
    out = out_.front();
    out_.pop_front();
    return true;
}

void KeyDecoder::emitKey(uint16_t key) {
    DecodedInput d;
    d.key = key;
    out_.push_back(d);
}

void KeyDecoder::emitMouse(const TermMouseReport& m) {
    DecodedInput d;
    d.isMouse = true;
    d.mouse = m;
    out_.push_back(d);
}

void KeyDecoder::feedByte(uint8_t b) {
    if (seq_.empty()) {
        plainByte(b);
        return;
    }
    // Inside an escape sequence. No sequence holds an ESC: one that comes is the start of
    // the next input (the Esc key when nothing follows), and the unfinished one is dropped.
    if (b == ESC && seq_.size() > 1) {
        seq_.assign(1, static_cast<char>(ESC));
        return;
    }
    // X10 mouse reports carry three raw bytes after "ESC [ M".
    if (seq_ == "\x1b[M" || (seq_.size() > 3 && seq_.compare(0, 3, "\x1b[M") == 0)) {
        seq_.push_back(static_cast<char>(b));
        if (seq_.size() == 6) {
            finishX10();
        }
        return;
    }
    if (seq_.size() == 1) {
        if (b == '[' || b == 'O') {
            seq_.push_back(static_cast<char>(b));
            return;
        }
        seq_.clear();
        if (b == ESC) {
            // Esc pressed twice: the first is a key of its own.
            emitKey(KEY_ESC);
            seq_.push_back(static_cast<char>(ESC));
            return;
        }
        uint16_t alt = altKey(b);
        if (alt != 0) {
            emitKey(alt);
        } else {
            plainByte(b);
        }
        return;
    }
    if (seq_[1] == 'O') {
        seq_.clear();
        finishSs3(b);
        return;
    }
    // CSI: parameter and intermediate bytes until a final byte 40h..7Eh.
    seq_.push_back(static_cast<char>(b));
    if (seq_ == "\x1b[M") {
        return; // X10 mouse report follows
    }
    if (b >= 0x40 && b <= 0x7E) {
        finishCsi();
    } else if (b < 0x20 || seq_.size() > 32) {
        seq_.clear(); // not a sequence after all; drop it rather than type junk
    }
}

void KeyDecoder::plainByte(uint8_t b) {
    if (utfLeft_ > 0) {
        if ((b & 0xC0) == 0x80) {
            utfChar_ = (utfChar_ << 6) | (b & 0x3F);
            if (--utfLeft_ == 0) {
                auto it = fromUnicode_.find(utfChar_);
                if (it != fromUnicode_.end()) {
                    emitKey(it->second);
                }
            }
            return;
        }
        utfLeft_ = 0; // broken character: drop it and take this byte afresh
    }
    if (b == ESC) {
        seq_.push_back(static_cast<char>(ESC));
        return;
    }
    if (b >= 0x80 && utf8_) {
        if (b >= 0xC2 && b <= 0xDF) {
            utfChar_ = b & 0x1F;
            utfLeft_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            utfChar_ = b & 0x0F;
            utfLeft_ = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            utfChar_ = b & 0x07;
            utfLeft_ = 3;
        }
        return; // a stray continuation byte or an invalid lead is dropped
    }
    switch (b) {
    case 0:
        return; // Ctrl+Space: nothing on the PC keyboard sends a bare 0
    case 10:
        emitKey(KEY_ENTER); // Enter when the terminal turns CR into LF
        return;
    case 127:
        emitKey(KEY_BACKSPACE); // the Backspace key of most terminals
        return;
    default:
        emitKey(b);
    }
}

void KeyDecoder::finishSs3(uint8_t final) {
    uint16_t key = letterKey(static_cast<char>(final));
    if (key == 0) {
        key = keypadKey(static_cast<char>(final));
    }
    if (key != 0) {
        emitKey(key);
    }
}

void KeyDecoder::finishCsi() {
    std::string body = seq_.substr(2, seq_.size() - 3);
    char final = seq_.back();
    seq_.clear();

    bool sgr = !body.empty() && body[0] == '<';
    if (sgr) {
        body.erase(0, 1);
    }
    int params[4] = {0, 0, 0, 0};
    int count = 0;
    size_t pos = 0;
    while (pos <= body.size() && count < 4) {
        size_t end = body.find(';', pos);
        if (end == std::string::npos) {
            end = body.size();
        }
        int value = 0;
        if (end > pos) {
            const char* first = body.data() + pos;
            const char* last = body.data() + end;
            const auto [stop, ec] = std::from_chars(first, last, value);
            // Private or unknown parameters, and numbers no key or cell has: not a key we know.
            if (ec != std::errc() || stop != last || *first == '-') {
                return;
            }
        }
        params[count++] = value;
        pos = end + 1;
    }

    if (sgr) {
        if ((final != 'M' && final != 'm') || count < 3) {
            return;
        }
        TermMouseReport m;
        if (mouseFromCode(params[0], final == 'm', m)) {
            m.col = params[1] - 1;
            m.row = params[2] - 1;
            emitMouse(m);
        }
        return;
    }

    uint16_t key = 0;
    int modifier = count >= 2 ? params[1] : 1;
    if (final == '~') {
        key = tildeKey(params[0]);
    } else {
        key = letterKey(final);
    }
    if (key == 0 && !body.empty() && count <= 2) {
        // A keypad key with a modifier ("ESC [ 1 ; 5 M"); a bare "ESC [ M" is a mouse report.
        // The modifiers change nothing: Enter is Enter, a digit types the digit.
        key = keypadKey(final);
        modifier = 1;
    }
    if (key != 0) {
        emitKey(applyModifier(key, modifier));
    }
}

void KeyDecoder::finishX10() {
    int code = static_cast<uint8_t>(seq_[3]) - 32;
    int col = static_cast<uint8_t>(seq_[4]) - 33;
    int row = static_cast<uint8_t>(seq_[5]) - 33;
    seq_.clear();
    TermMouseReport m;
    if (code >= 0 && col >= 0 && row >= 0 && mouseFromCode(code, false, m)) {
        m.col = col;
        m.row = row;
        emitMouse(m);
    }
}

uint16_t KeyDecoder::altKey(uint8_t b) {
    // Scan codes of the letter and digit keys, as Alt+key reports them.
    static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (b >= 'a' && b <= 'z') {
        return static_cast<uint16_t>(letters[b - 'a'] << 8);
    }
    if (b >= 'A' && b <= 'Z') {
        return static_cast<uint16_t>(letters[b - 'A'] << 8);
    }
    if (b >= '1' && b <= '9') {
        return static_cast<uint16_t>((0x78 + b - '1') << 8);
    }
    if (b == '0') {
        return 0x8100;
    }
    return 0;
}
