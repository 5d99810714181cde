#include "support/text_input.h"

#include "support/byte_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The slack after the buffer is set once, so scanning past the contents reads defined bytes.
TextInput::TextInput() : buf_(new char[kBufSize + kSlack]()) {}

TextInput::~TextInput() {
    close();
    delete[] buf_;
}

bool TextInput::open(const char* path) {
    close();
    pos_ = len_ = 0;
    atEnd_ = failed_ = false;
    readError_ = 0;
    fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        atEnd_ = true;
        failed_ = true;
        return false;
    }
    return true;
}

void TextInput::openStandardInput() {
    close();
    pos_ = len_ = 0;
    atEnd_ = failed_ = false;
    readError_ = 0;
    fd_ = STDIN_FILENO;
    ownsFd_ = false;
}

void TextInput::openMemory(const char* data, size_t n) {
    close();
    pos_ = len_ = 0;
    atEnd_ = failed_ = false;
    readError_ = 0;
    memData_ = data;
    memLen_ = n;
    memPos_ = 0;
}

void TextInput::close() {
    if (fd_ >= 0 && ownsFd_) {
        ::close(fd_);
    }
    fd_ = -1;
    ownsFd_ = true;
    memData_ = nullptr;
}

bool TextInput::refill() {
    pos_ = len_ = 0;
    while (len_ == 0 && !atEnd_) {
        ssize_t got = 0;
        if (fd_ >= 0) {
            got = ::read(fd_, buf_, kBufSize);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                readError_ = errno;
                got = 0;
            }
        } else if (memData_ != nullptr) {
            got = static_cast<ssize_t>(std::min(kBufSize, memLen_ - memPos_));
            std::memcpy(buf_, memData_ + memPos_, static_cast<size_t>(got));
            memPos_ += static_cast<size_t>(got);
        }
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        size_t n = static_cast<size_t>(got);
        // Byte 26 ends the text; nothing after it is read.
        if (const void* eof = std::memchr(buf_, 26, n)) {
            n = static_cast<size_t>(static_cast<const char*>(eof) - buf_);
            atEnd_ = true;
        }
        // Carriage returns are dropped, compacting in place.
        char* cr = static_cast<char*>(std::memchr(buf_, '\r', n));
        if (cr != nullptr) {
            char* w = cr;
            for (const char* r = cr + 1; r < buf_ + n; ++r) {
                if (*r != '\r') {
                    *w++ = *r;
                }
            }
            n = static_cast<size_t>(w - buf_);
        }
        len_ = n;
    }
    return len_ != 0;
}

uint32_t TextInput::readSpan(char* dst, uint32_t max) {
    uint32_t taken = 0;
    while (taken < max) {
        if (pos_ == len_ && !refill()) {
            break;
        }
        const char* from = buf_ + pos_;
        const size_t avail = std::min<size_t>(len_ - pos_, max - taken);
        const char* stop = findEither(from, from + avail, '\n', '\f');
        const size_t n = stop != nullptr ? static_cast<size_t>(stop - from) : avail;
        std::memcpy(dst + taken, from, n);
        taken += static_cast<uint32_t>(n);
        pos_ += n;
        if (stop != nullptr) {
            break; // stopped before a line feed or a form feed
        }
    }
    return taken;
}
