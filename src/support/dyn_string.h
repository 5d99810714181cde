#pragma once
// DynString: a heap string with an explicit capacity, the line reader of the printing path
// and tab expansion.
//
// Invariants: when capacity() is non-zero, length() + 1 <= capacity() and the text is followed
// by a zero byte; a string without a buffer has capacity 0, length 0 and a null buffer.
// The length is kept explicitly, so zero bytes are ordinary bytes of the text. Every
// enlargement is to the exact size asked for (no spare growth). Every buffer is followed by
// TextInput::kSlack bytes of slack outside the capacity, which the line reader and tab
// expansion may read and overwrite.

#include "support/text_input.h"

#include <cstdint>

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
    DynString& operator=(const DynString& other) {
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
    void expandTabs(int tabSize);
    // Reads one line of `in` into this string, replacing its text. A line ends at a line
    // feed (consumed, not stored) or just before a form feed (left unread). Sets the
    // stream's failed state when no character at all could be read at the end of the file.
    // Blocks: the block width the line is looked at with (see support/blocks.h).
    template <class Blocks = NarrowBlocks> TextInput& readLine(TextInput& in) {
        uint32_t n = 0;
        if (capacity_ >= 2 && in.takeLine<Blocks>(buf_, capacity_ - 1, n)) {
            setLength(n);
            return in;
        }
        return readLineInChunks(in);
    }

    uint32_t capacity() const { return capacity_; }
    uint32_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    // The text; an empty text when there is no buffer. Zero-terminated.
    const char* c_str() const { return buf_ ? buf_ : ""; }
    char* data() { return buf_; }
    char operator[](uint32_t i) const { return buf_[i]; }
    bool equals(const char* text) const;

  private:
    // Texts up to this length are expanded by expandShort.
    static constexpr uint32_t kShortLine = TextInput::kSlack;
    // ... with tab widths up to this.
    static constexpr uint32_t kMaxShortTab = 16;
    // expandTabs for a text of at most kShortLine bytes, 1 <= t <= kMaxShortTab.
    void expandShort(uint32_t t);
    // expandShort's work, in both block widths (in the implementation file).
    struct ShortExpansion;
    // Reads one chunk of at most capacity - 1 bytes into the buffer; true when the line is
    // complete (line feed consumed, form feed next, or end of file).
    bool readChunk(TextInput& in);
    // readLine for a line that is not wholly inside the stream's read buffer.
    TextInput& readLineInChunks(TextInput& in);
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
