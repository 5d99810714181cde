#include "support/dyn_string.h"

#include "support/blocks.h"
#include "support/out_of_memory.h"
#include "support/text_input.h"

#include <algorithm>
#include <cstring>
#include <new>

uint32_t DynString::capacityFor(uint64_t n) {
    if (n > UINT32_MAX) {
        failAsOutOfMemory();
    }
    return static_cast<uint32_t>(n);
}

DynString::DynString(uint32_t n) {
    if (n != 0) {
        buf_ = allocate(n);
        buf_[0] = '\0';
        capacity_ = n;
    }
}

DynString::DynString(const char* text) : DynString(text, capacityFor(std::strlen(text))) {}

DynString::DynString(const char* data, uint32_t n) : DynString(capacityFor(uint64_t(n) + 1)) {
    std::memcpy(buf_, data, n);
    setLength(n);
}

DynString::DynString(const DynString& other) : DynString(other.capacity_) {
    if (buf_ != nullptr) {
        std::memcpy(buf_, other.buf_, other.length_);
        setLength(other.length_);
    }
}

DynString::~DynString() {
    delete[] buf_;
}

void DynString::assign(const char* text) {
    assign(text, capacityFor(std::strlen(text)));
}

void DynString::assign(const char* data, uint32_t n) {
    reserve(capacityFor(uint64_t(n) + 1));
    std::memmove(buf_, data, n);
    setLength(n);
}

void DynString::assign(const DynString& other) {
    if (&other == this) {
        return;
    }
    reserve(other.capacity_);
    if (buf_ != nullptr) {
        std::memcpy(buf_, other.c_str(), other.length_);
        setLength(other.length_);
    }
}

void DynString::append(const char* text) {
    append(text, capacityFor(std::strlen(text)));
}

void DynString::append(const char* data, uint32_t n) {
    reserve(capacityFor(uint64_t(length_) + n + 1));
    std::memmove(buf_ + length_, data, n);
    setLength(length_ + n);
}

void DynString::toUpper() {
    for (uint32_t i = 0; i < length_; ++i) {
        if (buf_[i] >= 'a' && buf_[i] <= 'z') {
            buf_[i] = static_cast<char>(buf_[i] - 'a' + 'A');
        }
    }
}

void DynString::reserve(uint32_t n) {
    if (capacity_ >= n) {
        return;
    }
    char* grown = allocate(n);
    if (buf_ != nullptr) {
        std::memcpy(grown, buf_, length_ + 1);
        delete[] buf_;
    } else {
        grown[0] = '\0';
        length_ = 0;
    }
    buf_ = grown;
    capacity_ = n;
}

void DynString::truncate(uint32_t n) {
    if (n < length_) {
        setLength(n);
    }
}

bool DynString::equals(const char* text) const {
    size_t n = std::strlen(text);
    return n == length_ && std::memcmp(c_str(), text, n) == 0;
}

namespace {

// How much the growth rule of tab expansion enlarges the buffer over the n bytes at `text`
// (starting with a tab), given the output column and the spare bytes at that point: two tab
// widths whenever fewer than one tab width is spare at a tab.
// Counted in 64 bits: a long line of wide tabs grows past 4 GiB.
uint64_t tabGrowth(const char* text, uint32_t n, uint32_t column, uint32_t spare, uint32_t t) {
    uint64_t growth = 0;
    const char* end = text + n;
    for (const char* tab = text; tab != nullptr;) {
        if (spare < t) {
            growth += uint64_t{2} * t;
            spare += 2 * t;
        }
        const uint32_t blanks = blanksToTabStop(column, t);
        spare -= blanks - 1;
        const char* next = tab + 1;
        tab = findTab(next, end);
        column += blanks + static_cast<uint32_t>((tab != nullptr ? tab : end) - next);
    }
    return growth;
}

} // namespace

void DynString::takeShortExpansion(const char* out, uint32_t n, uint32_t t) {
    // Every tab takes at most one byte more of the spare bytes than the text has grown by
    // before it, so the rule (two tab widths whenever fewer than one tab width is spare at a
    // tab) can apply only when fewer than that and one tab width are spare.
    const uint32_t spare = capacity_ - length_ - 1;
    if (uint64_t(spare) < uint64_t(n - length_) + t) {
        const char* firstTab = findTab(buf_, buf_ + length_);
        const uint32_t first = static_cast<uint32_t>(firstTab - buf_);
        if (const uint64_t growth = tabGrowth(firstTab, length_ - first, first, spare, t)) {
            const uint32_t grownCapacity = capacityFor(capacity_ + growth);
            char* grown = allocate(grownCapacity);
            delete[] buf_;
            buf_ = grown;
            capacity_ = grownCapacity;
        }
    }
    if (n <= kShortText) {
        copy128(buf_, out);
    } else {
        std::memcpy(buf_, out, n);
    }
    setLength(n);
}

void DynString::expandLong(uint32_t t) {
    if (buf_ == nullptr) {
        return;
    }
    const char* firstTab = findTab(buf_, buf_ + length_);
    if (firstTab == nullptr) {
        return;
    }
    const uint32_t first = static_cast<uint32_t>(firstTab - buf_);
    // In place, in one pass: the text from the first tab moves to the end of the buffer and
    // is expanded from there towards the front. The room between writer and reader is
    // at least `spare` (the bytes still free), so the writer never overtakes the reader. When
    // fewer than one tab width is spare at a tab, the buffer grows, the unread text moving to
    // the new end.
    uint32_t spare = capacity_ - length_ - 1;
    uint32_t unread = length_ - first;
    const char* from = buf_ + capacity_ - 1 - unread;
    moveBytes(const_cast<char*>(from), firstTab, unread);
    char* to = buf_ + first;
    uint32_t column = first;
    bool grown = false;
    while (unread != 0) {
        if (*from != '\t') {
            const char* tab = findTab(from, from + unread);
            const uint32_t run = tab != nullptr ? static_cast<uint32_t>(tab - from) : unread;
            moveBytes(to, from, run);
            to += run;
            from += run;
            column += run;
            unread -= run;
            continue;
        }
        if (spare < t && !grown) {
            // The buffer grows once, to the size the growth rule reaches by the end of the
            // text (found by a dry run over the rest), so a long line of tabs is not copied
            // once per growth step.
            const uint32_t grownCapacity =
                capacityFor(capacity_ + tabGrowth(from, unread, column, spare, t));
            const uint32_t growth = grownCapacity - capacity_;
            const uint32_t written = static_cast<uint32_t>(to - buf_);
            char* buf = allocate(grownCapacity);
            std::memcpy(buf, buf_, written);
            std::memcpy(buf + grownCapacity - 1 - unread, from, unread);
            delete[] buf_;
            buf_ = buf;
            capacity_ = grownCapacity;
            to = buf_ + written;
            from = buf_ + grownCapacity - 1 - unread;
            spare += growth;
            grown = true;
        }
        const uint32_t blanks = blanksToTabStop(column, t);
        if (blanks <= 16 && from - to >= 16) {
            // Room for a whole block of blanks; the surplus lies in the gap before the reader.
            std::memset(to, ' ', 16);
        } else {
            std::memset(to, ' ', blanks);
        }
        to += blanks;
        column += blanks;
        spare -= blanks - 1;
        ++from;
        --unread;
    }
    setLength(static_cast<uint32_t>(to - buf_));
}

TextInput& DynString::readLineInChunks(TextInput& in) {
    // Read as a line start without a bound of its own, the buffer doubling while the line
    // goes on, so a line of many megabytes costs linear time instead of one copy of the whole
    // line per chunk; a grown buffer is then cut back to the exact size the line needs, as
    // growing by exact steps would have left it.
    const uint32_t startCapacity = capacity_ < 2 ? 81 : capacity_;
    if (!readLineStartInChunks(in, UINT32_MAX)) {
        failAsOutOfMemory(); // more of the line follows than a 32-bit capacity holds
    }
    if (capacity_ > startCapacity && capacity_ > length_ + 1) {
        char* exact = allocate(length_ + 1);
        std::memcpy(exact, buf_, length_ + 1);
        delete[] buf_;
        buf_ = exact;
        capacity_ = length_ + 1;
    }
    return in;
}

uint64_t DynString::expandedLength(int tabSize) const {
    const uint32_t t = tabWidth(tabSize);
    const char* end = buf_ + length_;
    uint64_t column = 0;
    const char* from = buf_;
    for (const char* tab; length_ != 0 && (tab = findTab(from, end)) != nullptr; from = tab + 1) {
        column += static_cast<uint64_t>(tab - from);
        column += blanksToTabStop(column, t);
    }
    return column + static_cast<uint64_t>(end - from);
}

bool DynString::takeLineEnd(TextInput& in) {
    const int next = in.peek();
    if (next == '\n') {
        in.get();
        return true;
    }
    return next == '\f' || next == TextInput::kEnd;
}

bool DynString::readLineStartInChunks(TextInput& in, uint32_t max) {
    max = std::min(max, UINT32_MAX - 1); // the capacity holds max + 1
    if (capacity_ < 2) {
        reserve(std::min(81u, max + 1));
    }
    if (in.peek() == TextInput::kEnd) {
        setLength(0);
        in.setFailed();
        return true;
    }
    // Into the line buffer itself, which doubles (up to max + 1) while the line goes on.
    setLength(0);
    for (;;) {
        const uint32_t limit = std::min(capacity_ - 1, max);
        setLength(length_ + in.readSpan(buf_ + length_, limit - length_));
        if (takeLineEnd(in)) {
            return true;
        }
        if (length_ == max) {
            return false;
        }
        reserve(static_cast<uint32_t>(std::min(uint64_t(max) + 1, 2 * uint64_t(capacity_))));
    }
}

bool DynString::readLineRest(TextInput& in, uint32_t max) {
    setLength(in.readSpan(buf_, std::min(capacity_ - 1, max)));
    return takeLineEnd(in);
}

PartTabExpansion::PartTabExpansion(int tabSize) : t_(tabWidth(tabSize)) {}

size_t PartTabExpansion::expand(const char*& from, const char* end, char* out, size_t room) {
    size_t produced = 0;
    while (produced < room) {
        if (blanks_ != 0) {
            const uint32_t k = static_cast<uint32_t>(std::min<size_t>(blanks_, room - produced));
            if (out != nullptr) {
                std::memset(out + produced, ' ', k);
            }
            produced += k;
            blanks_ -= k;
            column_ = blanks_ != 0 ? column_ + k : 0;
            continue;
        }
        if (from == end) {
            break;
        }
        if (*from == '\t') {
            blanks_ = t_ - column_;
            ++from;
            continue;
        }
        const char* stop =
            static_cast<size_t>(end - from) > room - produced ? from + (room - produced) : end;
        const char* tab = findTab(from, stop);
        const size_t run = static_cast<size_t>((tab != nullptr ? tab : stop) - from);
        if (out != nullptr) {
            std::memcpy(out + produced, from, run);
        }
        produced += run;
        from += run;
        column_ = static_cast<uint32_t>((column_ + uint64_t(run)) % t_);
    }
    return produced;
}
