/*
 * Gathers small writes in one buffer and passes them in order to a sink that derived classes
 * supply through sinkWrite and sinkClose. After an error the buffer is still emptied, but
 * sinkWrite is no longer called; close() still closes the sink.
 */
#include "support/out_stream.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unistd.h>

OutStream::OutStream() : buf_(new char[kBufSize]) {}

// Derived streams flush in their own destructors, while their sink still exists.
OutStream::~OutStream() {
    delete[] buf_;
}

void OutStream::flushBuffer() {
    if (len_ != 0 && error_ == 0) {
        setError(sinkWrite(buf_, len_));
    }
    // Reset even after a failure, because put() and room() count on free space after this call.
    len_ = 0;
}

void OutStream::writeSlow(const char* data, size_t n) {
    // The older bytes must leave first, or a large block written directly below would overtake
    // them.
    flushBuffer();
    if (n >= kBufSize) {
        if (error_ == 0) {
            setError(sinkWrite(data, n));
        }
        return;
    }
    std::memcpy(buf_, data, n);
    len_ = n;
}

void OutStream::putInt(long long value) {
    char digits[24]; // room for the sign and the 19 digits of any long long
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    write(digits, static_cast<size_t>(end - digits));
}

bool OutStream::flush() {
    flushBuffer();
    return error_ == 0;
}

bool OutStream::close() {
    if (!closed_) {
        flushBuffer();
        // Lets a destructor call close() again after an explicit close without closing the sink
        // twice.
        closed_ = true;
        setError(sinkClose());
    }
    return error_ == 0;
}

FdOutStream::~FdOutStream() {
    close();
}

int FdOutStream::sinkWrite(const char* data, size_t n) {
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        ssize_t put = ::write(fd_, data, n);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += put;
        n -= static_cast<size_t>(put);
    }
    return 0;
}

int FdOutStream::sinkClose() {
    if (!owned_.valid()) {
        return 0; // the owner closes it
    }
    fd_ = -1;
    return owned_.close();
}

StringOutStream::~StringOutStream() {
    close();
}

const std::string& StringOutStream::str() {
    flush();
    return text_;
}

int StringOutStream::sinkWrite(const char* data, size_t n) {
    text_.append(data, n);
    return 0;
}
