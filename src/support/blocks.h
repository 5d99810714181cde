#pragma once
// The block kernels of the printing path: finding line ends, tabs and font switches,
// expanding the tabs of a short line, writing a text with a backslash before each "(", ")"
// and "\" (the delimiters of a PostScript string), copying the plain ASCII of decoded text,
// and copying short texts.
// Every input byte passes through them, so they look at many bytes at once, and a text of a
// line's length is handled in a fixed number of steps instead of by a loop whose length
// changes from line to line.
//
// The kernels come in block widths, each in an implementation file of its own: 16-byte blocks
// (SSE2, which every x86-64 processor has) and 32-byte blocks (AVX2) where the processor has
// them, or plain code, a byte at a time, on other processors and in a build with
// QUILLET_PLAIN_BLOCKS. The widest one the processor has is chosen once per run. Only the
// implementation files use processor intrinsics; this header is plain C++.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace blocks_detail {
// The kernels of one block width (the functions below say what each does).
struct Kernels {
    const char* (*findLineEnd)(const char* p, const char* end);
    const char* (*findTab)(const char* p, const char* end);
    uint32_t (*expandShortTabs)(char* out, const char* text, uint32_t n, uint32_t tabSize);
    char* (*escapeDelimiters)(char* to, const char* text, size_t n);
    char* (*escapeShortDelimiters)(char* to, const char* text, uint32_t n);
    size_t (*copyPlainText)(char* to, const char* from, const char* end);
    const char* (*findByteRange)(const char* p, const char* end, unsigned char first,
                                 unsigned char last);
};
// The width in use.
extern const Kernels* active;
} // namespace blocks_detail

// The longest text the short-text kernels take, and the readable bytes they need after it.
constexpr uint32_t kShortText = 128;
// How far past the end it returns escapeDelimiters may store.
constexpr size_t kEscapeOverrun = 16;

// The first line feed or form feed in [p, end), or null when there is none.
inline const char* findLineEnd(const char* p, const char* end) {
    return blocks_detail::active->findLineEnd(p, end);
}

// The first tab in [p, end), or null when there is none.
inline const char* findTab(const char* p, const char* end) {
    return blocks_detail::active->findTab(p, end);
}

// The first byte from `first` to `last` (first <= last) in [p, end), or end when there is
// none: the font switches of decoded text, which a line seldom holds more than a few of.
inline const char* findByteRange(const char* p, const char* end, unsigned char first,
                                 unsigned char last) {
    return blocks_detail::active->findByteRange(p, end, first, last);
}

// Blanks from `column` to the next tab stop of width t (at least 1): a mask instead of a
// division for the usual widths, which are powers of two.
inline uint32_t blanksToTabStop(uint64_t column, uint32_t t) {
    return t - static_cast<uint32_t>((t & (t - 1)) == 0 ? column & (t - 1) : column % t);
}

// Expands the tabs of the n bytes at text (n at most kShortText, the kShortText bytes after
// them readable too) to stops every tabSize columns (1 to 16) into out, which must have room
// for n * tabSize + kShortText bytes; returns the length of the expanded text, or 0 (out
// untouched) when the text has no tab.
inline uint32_t expandShortTabs(char* out, const char* text, uint32_t n, uint32_t tabSize) {
    return blocks_detail::active->expandShortTabs(out, text, n, tabSize);
}

// Stores the n bytes of text at `to` with a backslash before each "(", ")" and "\"; returns
// the end of what it stored. `to` must have room for 2 * n + kEscapeOverrun bytes: stores
// may reach that far past the end returned. Reads only the n bytes.
inline char* escapeDelimiters(char* to, const char* text, size_t n) {
    return blocks_detail::active->escapeDelimiters(to, text, n);
}

// escapeDelimiters for a text of at most kShortText bytes with kShortText readable bytes
// after it, in a fixed number of steps; `to` must have room for 2 * n + kShortText bytes.
inline char* escapeShortDelimiters(char* to, const char* text, uint32_t n) {
    return blocks_detail::active->escapeShortDelimiters(to, text, n);
}

// Copies the bytes at the start of [from, end) that text keeps as they are (32 to 126, tab,
// line feed, form feed, carriage return and byte 26), up to the first other byte, to `to`,
// which may be `from` itself or lie before it (as when text is decoded in place) but not
// after it; returns their count. Bytes from the end of the copy up to `from` may change; the
// ones from the first byte not copied on do not. Reads stay inside [from, end).
inline size_t copyPlainText(char* to, const char* from, const char* end) {
    return blocks_detail::active->copyPlainText(to, from, end);
}

// Copies 128 bytes; the ranges must not overlap.
inline void copy128(char* to, const char* from) {
    std::memcpy(to, from, 128);
}

// Copies n bytes from `from` to `to`; the ranges may overlap (like memmove). Texts of up to
// 128 bytes (every line of ordinary text) are loaded whole before anything is stored; longer
// ones go to memmove.
__attribute__((always_inline)) inline void moveBytes(char* to, const char* from, size_t n) {
    if (n > 128) {
        std::memmove(to, from, n);
        return;
    }
    // Each size class loads a head and a tail piece that together cover the text (they may
    // overlap each other), then stores both.
    auto move2 = [&](auto piece) {
        using Piece = decltype(piece);
        Piece head;
        Piece tail;
        std::memcpy(&head, from, sizeof head);
        std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
        std::memcpy(to, &head, sizeof head);
        std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
    };
    struct Block16 {
        unsigned char b[16];
    };
    struct Block32 {
        unsigned char b[32];
    };
    struct Block64 {
        unsigned char b[64];
    };
    if (n >= 64) {
        move2(Block64{});
    } else if (n >= 32) {
        move2(Block32{});
    } else if (n >= 16) {
        move2(Block16{});
    } else if (n >= 8) {
        move2(uint64_t{});
    } else if (n >= 4) {
        move2(uint32_t{});
    } else if (n >= 2) {
        move2(uint16_t{});
    } else if (n == 1) {
        *to = *from;
    }
}

// True when the wide blocks are in use (this build and the processor have them and no test
// turned them off).
bool wideBlocks();

// For tests and benchmarks: uses the wide blocks when `wide` is true and they are there, the
// narrow ones (or the plain code) otherwise; returns whether the wide ones are now in use.
bool setWideBlocks(bool wide);

// For tests: a block width while it lives (as setWideBlocks sets it), the one before after.
class BlockWidthScope {
  public:
    explicit BlockWidthScope(bool wide) : before_(wideBlocks()), wide_(setWideBlocks(wide)) {}
    ~BlockWidthScope() { setWideBlocks(before_); }
    BlockWidthScope(const BlockWidthScope&) = delete;
    BlockWidthScope& operator=(const BlockWidthScope&) = delete;
    // Whether the wide blocks are in use in this scope.
    bool wide() const { return wide_; }

  private:
    bool before_;
    bool wide_;
};
