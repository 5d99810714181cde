#include "support/text_input.h"

#include "support/blocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The slack after the buffer is set once, so scanning past the contents reads defined bytes.
TextInput::TextInput() : buf_(new char[kBufSize + 2 * TextDecoder::kCarry + kSlack]()) {}

TextInput::~TextInput() {
    close();
    delete[] buf_;
}

void TextInput::restart() {
    close();
    pos_ = len_ = 0;
    atEnd_ = failed_ = false;
    readError_ = 0;
    primed_ = 0;
    primedWhole_ = false;
    magicLen_ = magicPos_ = 0;
    formatKnown_ = false;
    format_ = Compression::None;
    unpacker_.reset();
    damaged_ = false;
}

bool TextInput::open(const char* path, int flags) {
    restart();
    owned_ = FileDescriptor::open(path, O_RDONLY | flags);
    fd_ = owned_.get();
    if (fd_ < 0) {
        atEnd_ = true;
        failed_ = true;
        return false;
    }
    return true;
}

void TextInput::openStandardInput() {
    restart();
    fd_ = STDIN_FILENO;
}

void TextInput::openMemory(const char* data, size_t n) {
    restart();
    memData_ = data;
    memLen_ = n;
    memPos_ = 0;
}

void TextInput::close() {
    owned_.close();
    fd_ = -1;
    memData_ = nullptr;
}

size_t TextInput::readRaw(char* into, size_t max) {
    if (!formatKnown_) {
        recogniseFormat();
    }
    if (unpacker_ == nullptr) {
        return readSource(into, max);
    }
    const size_t got = unpacker_->read(into, max);
    damaged_ = damaged_ || (got == 0 && unpacker_->damaged() && readError_ == 0);
    return got;
}

void TextInput::recogniseFormat() {
    formatKnown_ = true;
    if (!unpack_) {
        return;
    }
    // A pipe may hand the first bytes over in pieces; text that begins no magic number is
    // not held back waiting for more (a terminal, a slow writer).
    while (magicLen_ < sizeof magic_ &&
           (magicLen_ == 0 || mayBeginCompression(magic_, magicLen_))) {
        const size_t got =
            readStored(reinterpret_cast<char*>(magic_) + magicLen_, sizeof magic_ - magicLen_);
        if (got == 0) {
            break;
        }
        magicLen_ += got;
    }
    format_ = compressionOf(magic_, magicLen_);
    unpacker_ =
        Unpacker::make(format_, [this](char* into, size_t max) { return readSource(into, max); });
}

void TextInput::drainUnpacker() {
    if (unpacker_ == nullptr) {
        return;
    }
    std::unique_ptr<char[]> scratch(new char[kFirstBlock]);
    while (readRaw(scratch.get(), kFirstBlock) != 0) {
    }
}

std::string TextInput::readFailure() const {
    if (readError_ != 0) {
        return std::strerror(readError_);
    }
    if (damaged_) {
        return std::string("damaged ") + compressionName(format_) + " data";
    }
    return "";
}

size_t TextInput::readSource(char* into, size_t max) {
    if (magicPos_ < magicLen_) {
        const size_t n = std::min(max, magicLen_ - magicPos_);
        std::memcpy(into, magic_ + magicPos_, n);
        magicPos_ += n;
        return n;
    }
    return readStored(into, max);
}

size_t TextInput::readStored(char* into, size_t max) {
    if (fd_ >= 0) {
        for (;;) {
            const ssize_t got = ::read(fd_, into, max);
            if (got >= 0) {
                return static_cast<size_t>(got);
            }
            if (errno != EINTR) {
                readError_ = errno;
                return 0;
            }
        }
    }
    if (memData_ != nullptr) {
        const size_t got = std::min(max, memLen_ - memPos_);
        std::memcpy(into, memData_ + memPos_, got);
        memPos_ += got;
        return got;
    }
    return 0;
}

const char* TextInput::firstBlock(size_t& n, bool& whole) {
    char* into = buf_ + TextDecoder::kCarry;
    n = 0;
    whole = false;
    // A short read is not the end, since a pipe may deliver pieces; reading goes on until the
    // block is full or a read gives 0.
    while (n < kFirstBlock && !whole) {
        const size_t got = readRaw(into + n, kFirstBlock - n);
        n += got;
        whole = got == 0;
    }
    primed_ = n;
    primedWhole_ = whole;
    return into;
}

const char* TextInput::blockFromFirstNonAscii(size_t& n, bool& whole) {
    char* into = buf_ + TextDecoder::kCarry;
    primed_ = 0;
    primedWhole_ = false;
    // Reads a block at a time until one holds a byte above 127, then moves the bytes from it
    // on to the start and fills up the block behind them.
    n = 0;
    whole = false;
    while (n == 0 && !whole) {
        const size_t got = readRaw(into, kFirstBlock);
        whole = got == 0;
        const char* first = findNonAscii(into, into + got);
        n = static_cast<size_t>(into + got - first);
        std::memmove(into, first, n);
    }
    while (n < kFirstBlock && !whole) {
        const size_t got = readRaw(into + n, kFirstBlock - n);
        n += got;
        whole = got == 0;
    }
    return into;
}

bool TextInput::rewind() {
    pos_ = len_ = 0;
    primed_ = 0;
    primedWhole_ = false;
    atEnd_ = failed_ = false;
    memPos_ = 0;
    // The format is told again from the first bytes, and compressed data unpacked anew.
    magicLen_ = magicPos_ = 0;
    formatKnown_ = false;
    unpacker_.reset();
    if (fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) != 0) {
        readError_ = errno;
        atEnd_ = true;
        return false;
    }
    return true;
}

void TextInput::dropFirstBytes(size_t n) {
    n = std::min(n, primed_);
    char* block = buf_ + TextDecoder::kCarry;
    std::memmove(block, block + n, primed_ - n);
    primed_ -= n;
}

// Drops the carriage returns of the n bytes at buf, compacting in place; returns the bytes
// left.
static size_t dropCarriageReturns(char* buf, size_t n) {
    char* cr = static_cast<char*>(std::memchr(buf, '\r', n));
    if (cr == nullptr) {
        return n;
    }
    char* w = cr;
    for (const char* r = cr + 1; r < buf + n; ++r) {
        if (*r != '\r') {
            *w++ = *r;
        }
    }
    return static_cast<size_t>(w - buf);
}

void TextInput::setDecoder(TextDecoder* decoder) {
    decoder_ = decoder;
    if (decoder != nullptr && !raw_) {
        raw_.reset(new char[TextDecoder::kCarry + kDecodedRead]);
    }
}

bool TextInput::refill() {
    pos_ = len_ = 0;
    while (len_ == 0 && !atEnd_) {
        // Decoded text is read into the raw buffer (after the decoder's carry room) and
        // decoded into the buffer; other text is read into the buffer.
        char* into = decoder_ != nullptr ? raw_.get() + TextDecoder::kCarry : buf_;
        size_t got = 0;
        bool end = false;
        if (primed_ != 0 || primedWhole_) {
            got = primed_;
            end = primedWhole_;
            std::memmove(into, buf_ + TextDecoder::kCarry, got);
            primed_ = 0;
            primedWhole_ = false;
        } else {
            got = readRaw(into, decoder_ != nullptr ? kDecodedRead : kBufSize);
            end = got == 0;
        }
        size_t n = got;
        if (decoder_ != nullptr) {
            n = decoder_->decode(into, got, end, buf_);
        }
        if (end) {
            atEnd_ = true;
            if (n == 0) {
                break;
            }
        }
        // Byte 26 ends the text; nothing after it is printed. Compressed data is still
        // unpacked to its end, so that damage after the byte is told all the same.
        if (const void* eof = std::memchr(buf_, 26, n)) {
            n = static_cast<size_t>(static_cast<const char*>(eof) - buf_);
            atEnd_ = true;
            drainUnpacker();
        }
        len_ = dropCarriageReturns(buf_, n);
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
        // At a line feed n is 0: the caller gets nothing more until it takes that byte itself.
        const char* stop = findLineEnd(from, from + avail);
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
