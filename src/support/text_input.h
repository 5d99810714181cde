#pragma once
// TextInput: buffered reader of an input text file in DOS text mode: carriage returns (13)
// are dropped and byte 26 ends the file. A regular file is mapped in windows of 1 MB, and
// its blocks without carriage returns are served straight from the mapping; other files, and
// blocks that need translating, go through a fixed buffer. Memory does not grow with the file.

#include "support/byte_scan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class TextInput {
  public:
    static constexpr int kEnd = -1;

    TextInput();
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // Opens a file for reading; false (and a closed, failed stream) when it cannot be opened.
    bool open(const char* path);
    // Reads from memory instead of a file (for tests of the layers above).
    void openMemory(const char* data, size_t n);
    // Closes the file; safe to call twice.
    void close();
    bool isOpen() const { return fd_ >= 0 || memData_ != nullptr; }
    // The open file descriptor, or -1 (memory or closed).
    int fd() const { return fd_; }

    // The next byte (0 to 255) without taking it, or kEnd at the end of the text.
    int peek() {
        if (pos_ == len_ && !refill()) {
            return kEnd;
        }
        return static_cast<unsigned char>(cur_[pos_]);
    }
    // Takes the next byte, or returns kEnd.
    int get() {
        int c = peek();
        if (c != kEnd) {
            ++pos_;
        }
        return c;
    }
    // Takes a whole line in one step when it lies inside the read buffer: copies the bytes up
    // to the next line feed or form feed to dst and takes the line feed (a form feed stays
    // unread), or, when exactly max bytes precede either, those max bytes. Sets n to the
    // count. False, with nothing taken, when the line is longer than max or the buffer ends
    // first; the caller then reads it in chunks.
    bool takeLine(char* dst, uint32_t max, uint32_t& n) {
        if (len_ - pos_ <= max) {
            return false;
        }
        const char* from = cur_ + pos_;
        const char* stop = findEitherWide(from, from + max + 1, '\n', '\f');
        if (stop == nullptr) {
            return false;
        }
        n = static_cast<uint32_t>(stop - from);
        moveBytes(dst, from, n);
        pos_ += n + (*stop == '\n' ? 1 : 0);
        return true;
    }
    // Copies at most max bytes to dst, stopping before a line feed or form feed (left
    // unread) or at the end of the text; returns the count.
    uint32_t readSpan(char* dst, uint32_t max);

    // True once a read found nothing at the end of the text (set by the line reader).
    bool failed() const { return failed_; }
    void setFailed() { failed_ = true; }
    // errno of a read error that ended the text early, or 0.
    int readError() const { return readError_; }

  private:
    // Makes the next block of translated bytes current; false at the end of the text.
    bool refill();
    // Serves the next block from the mapped window, mapping the next window when one is used
    // up; false when mapping is (or becomes) impossible and reading must take over.
    bool refillMapped();
    // Unmaps the current window, if any.
    void unmapWindow();

    static constexpr size_t kBufSize = 256 * 1024;
    // Windows are whole blocks, so a block never straddles two windows.
    static constexpr size_t kWindowSize = 4 * kBufSize;
    char* buf_;
    // The current block: buf_ or a place in the mapped window; cur_[pos_..len_) is unread.
    const char* cur_;
    // Mapping of a regular file: fileSize_ when opened, the window [winOff_, winOff_+winLen_)
    // mapped at win_ (nullptr when none), and winPos_ the next unserved byte of the window.
    bool mapped_ = false;
    size_t fileSize_ = 0;
    char* win_ = nullptr;
    size_t winOff_ = 0;
    size_t winLen_ = 0;
    size_t winPos_ = 0;
    size_t pos_ = 0;
    size_t len_ = 0;
    int fd_ = -1;
    const char* memData_ = nullptr;
    size_t memLen_ = 0;
    size_t memPos_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    int readError_ = 0;
};
