#pragma once
// DynString: a heap string with an explicit capacity, the line reader of the printing path
// and tab expansion.
//
// Invariants: when capacity() is non-zero, length() + 1 <= capacity() and the text is followed
// by a zero byte; a string without a buffer has capacity 0, length 0 and a null buffer.
// The length is kept explicitly, so zero bytes are ordinary bytes of the text. Every
// enlargement is to the exact size asked for (no spare growth), but for readLineStart, whose
// buffer doubles up to its bound. Every buffer is followed by TextInput::kSlack bytes of
// slack outside the capacity, which the line reader and tab expansion may read and
// overwrite. A text that a 32-bit capacity cannot hold (4 GiB or more,
// by any operation) fails like an allocation: the program's out-of-memory handler runs, and
// std::bad_alloc is thrown where there is none; sizes never wrap.

#include "support/text_input.h"

#include <cstdint>

// The tab width a tab size stands for: the size itself, at least 1. Never fails.
inline uint32_t tabWidth(int tabSize) {
    return tabSize < 1 ? 1u : static_cast<uint32_t>(tabSize);
}

class DynString {
  public:
    // Allocates n bytes and stores an empty text (no buffer when n is 0).
    explicit DynString(uint32_t n);
    // Copies a zero-terminated text; capacity is its length plus 1.
    DynString(const char* text);
    // Copies n bytes (which may include zero bytes); capacity is n plus 1.
    DynString(const char* data, uint32_t n);
    // Takes the other string's capacity; no buffer when the other has none.
    DynString(const DynString& other);
    // assign() leaves a self-assignment alone.
    DynString& operator=(const DynString& other) { // NOLINT(bugprone-unhandled-self-assignment)
        assign(other);
        return *this;
    }
    virtual ~DynString();

    // Replaces the text (reserve of length + 1, then copy).
    void assign(const char* text);
    void assign(const char* data, uint32_t n);
    // Replaces the text with another string's; nothing happens for self-assignment.
    void assign(const DynString& other);
    // Appends a zero-terminated text or n bytes.
    void append(const char* text);
    void append(const char* data, uint32_t n);
    void append(char c) { append(&c, 1); }
    // Replaces a to z by capitals; other bytes unchanged. Does nothing without a buffer.
    void toUpper();
    // Grows the buffer to exactly n bytes when it is smaller; keeps the text.
    void reserve(uint32_t n);
    // Cuts the text to its first n bytes (n larger than the length does nothing).
    void truncate(uint32_t n);
    // Replaces every tab by blanks up to the next multiple of tabSize (below 1 acts as 1).
    void expandTabs(int tabSize) {
        const uint32_t t = tabWidth(tabSize);
        if (buf_ != nullptr && length_ <= kShortLine && t <= kMaxShortTab) {
            // Inline up to the kernel: a call per line costs more than a short line without
            // tabs.
            char out[kShortLine * kMaxShortTab + kShortText];
            if (const uint32_t n = expandShortTabs(out, buf_, length_, t)) {
                takeShortExpansion(out, n, t);
            }
            return;
        }
        expandLong(t);
    }
    // The length the text would have after expandTabs(tabSize), counted in 64 bits.
    uint64_t expandedLength(int tabSize) const;
    // True when expandTabs(tabSize) would leave at most max bytes: a product of length and
    // tab size for ordinary lines, a count of the tabs' blanks only for long ones.
    bool expandsWithin(int tabSize, uint64_t max) const {
        return uint64_t(length_) * tabWidth(tabSize) <= max || expandedLength(tabSize) <= max;
    }
    // Reads one line of `in` into this string, replacing its text. A line ends at a line
    // feed (consumed, not stored) or just before a form feed (left unread). Sets the
    // stream's failed state when no character at all could be read at the end of the file.
    TextInput& readLine(TextInput& in) {
        uint32_t n = 0;
        if (capacity_ >= 2 && in.takeLine(buf_, capacity_ - 1, n)) {
            setLength(n);
            return in;
        }
        return readLineInChunks(in);
    }

    // Reads the start of one line as readLine does, but at most max bytes of it (max at
    // least 1; the capacity grows to at most max + 1): true when that is the whole line (its
    // end taken as readLine takes it), false when at least one more byte of the line follows,
    // to be read with readLineRest. Fails the stream as readLine does.
    bool readLineStart(TextInput& in, uint32_t max) {
        uint32_t n = 0;
        if (capacity_ >= 2 && capacity_ - 1 <= max && in.takeLine(buf_, capacity_ - 1, n)) {
            setLength(n);
            return true;
        }
        return readLineStartInChunks(in, max);
    }
    // Replaces the text by the next at most max bytes (and at most capacity - 1) of a line
    // whose start readLineStart or readLineRest left unfinished: true when the line ends
    // with them (its end taken as readLine takes it), false when more of it follows.
    bool readLineRest(TextInput& in, uint32_t max);

    uint32_t capacity() const { return capacity_; }
    uint32_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    // The text; an empty text when there is no buffer. Zero-terminated.
    const char* c_str() const { return buf_ ? buf_ : ""; }
    char* data() { return buf_; }
    char operator[](uint32_t i) const { return buf_[i]; }
    bool equals(const char* text) const;

  private:
    // Texts up to this length are expanded by the short-line kernel...
    static constexpr uint32_t kShortLine = TextInput::kSlack;
    static_assert(kShortLine <= kShortText, "the short-line kernel takes at most kShortText bytes");
    // ... with tab widths up to this.
    static constexpr uint32_t kMaxShortTab = 16;
    // Takes the n bytes the short-line kernel expanded this text to with tab width t, into a
    // buffer grown as the growth rule says.
    void takeShortExpansion(const char* out, uint32_t n, uint32_t t);
    // expandTabs for the texts the short-line kernel does not take; t at least 1.
    void expandLong(uint32_t t);
    // readLine for a line that is not wholly inside the stream's read buffer.
    TextInput& readLineInChunks(TextInput& in);
    // readLineStart for a line that is not wholly inside the stream's read buffer.
    bool readLineStartInChunks(TextInput& in, uint32_t max);
    // Takes the end of a line after a read that stopped before it: true when a line feed
    // (taken), a form feed or the end of the text is next.
    static bool takeLineEnd(TextInput& in);
    // n as a capacity; a size of 2^32 or more fails as an allocation does (see above).
    static uint32_t capacityFor(uint64_t n);
    void setLength(uint32_t n) {
        length_ = n;
        buf_[n] = '\0';
    }
    // A buffer of n bytes of capacity, with the slack after it.
    static char* allocate(uint32_t n) { return new char[size_t(n) + TextInput::kSlack]; }

    uint32_t capacity_ = 0;
    uint32_t length_ = 0;
    char* buf_ = nullptr;
};

// Tab expansion of a line that comes in parts (one too long to hold whole): the column and
// the blanks of a tab not yet produced carry over from one call to the next, so the parts
// together give exactly the bytes DynString::expandTabs gives for the whole line. Nothing
// in it grows with the line, so a line of any length expands.
class PartTabExpansion {
  public:
    // Tab stops every tabSize columns (below 1 acts as 1), counted from the line's start.
    explicit PartTabExpansion(int tabSize);
    // Expands bytes from [from, end) into out, at most room bytes, and returns how many it
    // produced; from moves past the bytes used. A tab whose blanks do not all fit goes on in
    // the next call. With a null out the bytes are only counted. Never fails.
    size_t expand(const char*& from, const char* end, char* out, size_t room);
    // True while blanks of a tab already taken are still to come.
    bool pending() const { return blanks_ != 0; }

  private:
    uint32_t t_;
    uint32_t column_ = 0; // output column modulo t_
    uint32_t blanks_ = 0; // blanks of the last tab not yet produced
};
