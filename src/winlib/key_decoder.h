#pragma once
// KeyDecoder: turns what a terminal delivers into DOS key codes (a character in the low byte,
// or an extended key's scan code in the high byte) and mouse reports, without a terminal.
//
// Input units are either bytes (0..255) exactly as the terminal sent them, or key numbers of
// the terminal library (256 and above) that the caller has mapped with mapTerminalKey.
// Byte sequences the terminal library did not recognise are decoded here: xterm-style CSI and
// SS3 cursor, editing and function keys with their modifiers, the keypad's Enter, digits and
// operators in application mode, Alt+letter as ESC letter, UTF-8 characters (turned into the
// code page the screen shows), and X10 and SGR mouse reports. A lone ESC stays pending until
// flush() says that no more input follows; an ESC that comes inside an unfinished sequence
// drops that sequence and starts afresh, so it is never swallowed.

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

// One mouse report as the terminal gave it. Cells are 0-based.
struct TermMouseReport {
    enum Kind : uint8_t { Press, Release, Motion };
    Kind kind = Press;
    // Button bit: 1 left, 2 right, 4 middle; 0 for a release that names no button (X10) or
    // motion with no button held.
    uint16_t button = 0;
    int col = 0;
    int row = 0;
};

// One decoded input: a key code, or a mouse report.
struct DecodedInput {
    bool isMouse = false;
    uint16_t key = 0;
    TermMouseReport mouse;
};

class KeyDecoder {
  public:
    KeyDecoder();

    // Says what the terminal library's key number `termKey` (256 or above) stands for.
    void mapTerminalKey(int termKey, uint16_t dosKey);
    // Bytes 128..255 are UTF-8 (true, the default) or already code page characters (false).
    void setUtf8(bool on) { utf8_ = on; }
    // The Unicode character shown for each of the 256 code page codes; typed UTF-8
    // characters are turned back into their code. Without a table only ASCII is accepted.
    void setCodePage(const char32_t (&glyphs)[256]);

    // Takes one unit. Unknown terminal key numbers and unknown sequences are dropped.
    void feed(int unit);
    // Convenience: feeds every byte of a string.
    void feedBytes(const std::string& bytes);
    // No more input is waiting: a pending lone ESC becomes the Esc key; an unfinished
    // sequence or character is dropped.
    void flush();
    // True while a sequence has started and is not finished.
    bool pending() const { return !seq_.empty() || utfLeft_ != 0; }

    // Takes the oldest decoded input; false when there is none.
    bool take(DecodedInput& out);
    // Number of decoded inputs waiting.
    size_t ready() const { return out_.size(); }

  private:
    void feedByte(uint8_t b);
    void plainByte(uint8_t b);
    void finishCsi();
    void finishSs3(uint8_t final);
    void finishX10();
    void emitKey(uint16_t key);
    void emitMouse(const TermMouseReport& m);
    static uint16_t altKey(uint8_t b);

    std::unordered_map<int, uint16_t> termKeys_;
    std::unordered_map<char32_t, uint8_t> fromUnicode_;
    bool utf8_ = true;
    std::string seq_; // escape sequence collected so far, starting with ESC
    char32_t utfChar_ = 0;
    int utfLeft_ = 0; // continuation bytes still expected
    std::deque<DecodedInput> out_;
};
