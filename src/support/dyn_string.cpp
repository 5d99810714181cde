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
    uint32_t i = static_cast<uint32_t>(firstTab - buf_);
    // The copy holds the text from the first tab on; the output overwrites the buffer in
    // place, growing it by two tab widths whenever fewer than one tab width is spare.
    DynString copy(buf_ + i, length_ - i);
    uint32_t spare = capacity_ - length_ - 1;
    for (uint32_t k = 0; k < copy.length_; ++k) {
        char c = copy.buf_[k];
        if (c == '\t') {
            if (spare < t) {
                reserve(capacity_ + 2 * t);
                spare += 2 * t;
            }
            buf_[i++] = ' ';
            while (i % t != 0) {
                --spare;
                buf_[i++] = ' ';
            }
        } else {
            buf_[i++] = c;
        }
    }
    setLength(i);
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
