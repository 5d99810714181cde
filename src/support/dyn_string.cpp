#include "support/dyn_string.h"

#include "support/text_input.h"

#include <cstring>

DynString::DynString(uint32_t n) {
    if (n != 0) {
        buf_ = new char[n];
        buf_[0] = '\0';
        capacity_ = n;
    }
}

DynString::DynString(const char* text)
    : DynString(text, static_cast<uint32_t>(std::strlen(text))) {}

DynString::DynString(const char* data, uint32_t n) : DynString(n + 1) {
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

void DynString::setLength(uint32_t n) {
    length_ = n;
    buf_[n] = '\0';
}

void DynString::assign(const char* text) {
    assign(text, static_cast<uint32_t>(std::strlen(text)));
}

void DynString::assign(const char* data, uint32_t n) {
    reserve(n + 1);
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
    append(text, static_cast<uint32_t>(std::strlen(text)));
}

void DynString::append(const char* data, uint32_t n) {
    reserve(length_ + n + 1);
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
    char* grown = new char[n];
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

void DynString::expandTabs(int tabSize) {
    if (buf_ == nullptr) {
        return;
    }
    const char* firstTab = static_cast<const char*>(std::memchr(buf_, '\t', length_));
    if (firstTab == nullptr) {
        return;
    }
    const uint32_t t = tabSize < 1 ? 1u : static_cast<uint32_t>(tabSize);
    const uint32_t first = static_cast<uint32_t>(firstTab - buf_);
    // First pass: the expanded length and the capacity reached by the growth rule (two tab
    // widths more whenever fewer than one tab width is spare at a tab), so the buffer grows
    // once, to the same size a tab-by-tab growth would reach.
    uint64_t column = first;
    uint64_t capacity = capacity_;
    uint64_t spare = capacity_ - length_ - 1;
    const char* end = buf_ + length_;
    for (const char* tab = firstTab; tab != nullptr;) {
        if (spare < t) {
            capacity += 2 * t;
            spare += 2 * t;
        }
        const uint64_t stop = (column / t + 1) * t;
        spare -= stop - column - 1;
        const char* next = tab + 1;
        tab = static_cast<const char*>(std::memchr(next, '\t', static_cast<size_t>(end - next)));
        column = stop + static_cast<uint64_t>((tab != nullptr ? tab : end) - next);
    }
    reserve(static_cast<uint32_t>(capacity));
    // Second pass, in place: the text from the first tab moves to the end of the buffer and
    // is expanded from there to the front. The writer never overtakes the reader, since the
    // text grows by at most the free room at the end.
    const uint32_t tailLen = length_ - first;
    char* from = buf_ + capacity_ - 1 - tailLen;
    std::memmove(from, buf_ + first, tailLen);
    const char* const fromEnd = from + tailLen;
    char* to = buf_ + first;
    uint64_t col = first;
    while (from < fromEnd) {
        if (*from == '\t') {
            const uint64_t blanks = t - col % t;
            std::memset(to, ' ', static_cast<size_t>(blanks));
            to += blanks;
            col += blanks;
            ++from;
            continue;
        }
        const char* tab =
            static_cast<const char*>(std::memchr(from, '\t', static_cast<size_t>(fromEnd - from)));
        const size_t run = static_cast<size_t>((tab != nullptr ? tab : fromEnd) - from);
        std::memmove(to, from, run);
        to += run;
        col += run;
        from += run;
    }
    setLength(static_cast<uint32_t>(to - buf_));
}

bool DynString::readChunk(TextInput& in) {
    uint32_t n = in.readSpan(buf_, capacity_ - 1);
    setLength(n);
    int next = in.peek();
    if (next == '\f' || next == TextInput::kEnd) {
        return true;
    }
    if (next == '\n') {
        in.get();
        return true;
    }
    return false;
}

TextInput& DynString::readLine(TextInput& in) {
    if (capacity_ < 2) {
        reserve(81);
    }
    if (in.peek() == TextInput::kEnd) {
        setLength(0);
        in.setFailed();
        return in;
    }
    if (readChunk(in)) {
        return in;
    }
    DynString chunk(capacity_);
    bool complete = false;
    while (!complete) {
        complete = chunk.readChunk(in);
        append(chunk.buf_, chunk.length_);
    }
    return in;
}
