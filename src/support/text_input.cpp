#include "support/text_input.h"

#include "support/byte_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Byte 26 ends the text: the count of bytes before it in n bytes at p, setting atEnd when found.
size_t cutAtEndMark(const char* p, size_t n, bool& atEnd) {
    if (const void* eof = std::memchr(p, 26, n)) {
        atEnd = true;
        return static_cast<size_t>(static_cast<const char*>(eof) - p);
    }
    return n;
}

// Drops carriage returns from n bytes at p, compacting in place from the first one at cr;
// the count that remains.
size_t dropCarriageReturns(char* p, size_t n, char* cr) {
    char* w = cr;
    for (const char* r = cr + 1; r < p + n; ++r) {
        if (*r != '\r') {
            *w++ = *r;
        }
    }
    return static_cast<size_t>(w - p);
}

} // namespace

TextInput::TextInput() : buf_(new char[kBufSize]), cur_(buf_) {}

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
    // A regular file is mapped window by window; anything else (a pipe, a terminal, a device)
    // is read.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        mapped_ = true;
        fileSize_ = static_cast<size_t>(st.st_size);
        winOff_ = winLen_ = winPos_ = 0;
    }
    return true;
}

void TextInput::openMemory(const char* data, size_t n) {
    close();
    pos_ = len_ = 0;
    atEnd_ = failed_ = false;
    readError_ = 0;
    cur_ = buf_;
    memData_ = data;
    memLen_ = n;
    memPos_ = 0;
}

void TextInput::close() {
    unmapWindow();
    mapped_ = false;
    cur_ = buf_;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    memData_ = nullptr;
}

void TextInput::unmapWindow() {
    if (win_ != nullptr) {
        ::munmap(win_, winLen_);
        win_ = nullptr;
    }
}

bool TextInput::refillMapped() {
    if (win_ != nullptr && winPos_ == winLen_) {
        unmapWindow();
        winOff_ += winLen_;
        winPos_ = winLen_ = 0;
    }
    if (win_ == nullptr) {
        // A file that changed size since it was opened is read from here on: a mapping
        // would fault on pages that are no longer there, and reading also sees what was
        // added. The end of the mapped size hands over the same way, so a grown file reads on.
        struct stat st {};
        if (winOff_ >= fileSize_ || ::fstat(fd_, &st) != 0 ||
            static_cast<size_t>(st.st_size) != fileSize_) {
            return false;
        }
        const size_t n = std::min(kWindowSize, fileSize_ - winOff_);
        void* p = ::mmap(nullptr, n, PROT_READ, MAP_PRIVATE, fd_,
                         static_cast<off_t>(winOff_));
        if (p == MAP_FAILED) {
            return false;
        }
        ::madvise(p, n, MADV_SEQUENTIAL);
        win_ = static_cast<char*>(p);
        winLen_ = n;
        winPos_ = 0;
    }
    const char* from = win_ + winPos_;
    const size_t block = std::min(kBufSize, winLen_ - winPos_);
    winPos_ += block;
    size_t n = cutAtEndMark(from, block, atEnd_);
    const void* cr = std::memchr(from, '\r', n);
    if (cr == nullptr) {
        cur_ = from;
    } else {
        // Carriage returns are dropped in a copy; the mapping is read-only.
        std::memcpy(buf_, from, n);
        n = dropCarriageReturns(buf_, n, buf_ + (static_cast<const char*>(cr) - from));
        cur_ = buf_;
    }
    len_ = n;
    return true;
}

bool TextInput::refill() {
    pos_ = len_ = 0;
    while (mapped_ && len_ == 0 && !atEnd_) {
        if (!refillMapped()) {
            // Reading takes over at the first byte not yet served.
            unmapWindow();
            mapped_ = false;
            if (::lseek(fd_, static_cast<off_t>(winOff_ + winPos_), SEEK_SET) < 0) {
                readError_ = errno;
                atEnd_ = true;
            }
        }
    }
    if (len_ != 0 || atEnd_) {
        return len_ != 0;
    }
    cur_ = buf_;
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
        // Byte 26 ends the text; nothing after it is read. Carriage returns are dropped,
        // compacting in place.
        size_t n = cutAtEndMark(buf_, static_cast<size_t>(got), atEnd_);
        if (char* cr = static_cast<char*>(std::memchr(buf_, '\r', n))) {
            n = dropCarriageReturns(buf_, n, cr);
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
        const char* from = cur_ + pos_;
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
