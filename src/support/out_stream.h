#pragma once
// OutStream: buffered byte output with a sticky error. Writes go to a large buffer and reach
// the sink in big blocks; the first failure is kept (with its errno) and later writes are
// dropped, so a caller tests once, at the end.

#include "support/file_descriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

class OutStream {
  public:
    OutStream();
    virtual ~OutStream();
    OutStream(const OutStream&) = delete;
    OutStream& operator=(const OutStream&) = delete;

    void write(const char* data, size_t n) {
        if (n <= kBufSize - len_) {
            __builtin_memcpy(buf_ + len_, data, n);
            len_ += n;
        } else {
            writeSlow(data, n);
        }
    }
    void put(char c) {
        if (len_ == kBufSize) {
            flushBuffer();
        }
        buf_[len_++] = c;
    }
    // Largest amount of room() that can be asked for at once.
    static constexpr size_t kMaxRoom = size_t{128} * 1024;
    // Space for at least n bytes (n at most kMaxRoom) at the end of the buffer, handing the
    // buffer to the sink first when needed. The caller writes there and passes the end of
    // what it wrote to commit(); nothing else may be written in between.
    char* room(size_t n) {
        if (kBufSize - len_ < n) {
            flushBuffer();
        }
        return buf_ + len_;
    }
    // Keeps the bytes written into room() up to `end`.
    void commit(const char* end) { len_ = static_cast<size_t>(end - buf_); }
    // Writes a zero-terminated text (inline, so a literal's length is known when compiled).
    void puts(const char* text) { write(text, __builtin_strlen(text)); }
    void puts(const std::string& text) { write(text.data(), text.size()); }
    // Writes a signed integer in plain decimal.
    void putInt(long long value);
    // Hands the buffer to the sink; false once any write has failed.
    bool flush();
    // Flushes and closes the sink; false when anything failed (the error is kept).
    bool close();
    bool failed() const { return error_ != 0; }
    // errno of the first failure, or 0.
    int error() const { return error_; }

  protected:
    // Writes all n bytes to the sink; returns 0 or the errno of the failure.
    virtual int sinkWrite(const char* data, size_t n) = 0;
    // Closes the sink; returns 0 or an errno. The default does nothing.
    virtual int sinkClose() { return 0; }
    // Records a failure found outside a write (for example a spooler's exit status).
    void setError(int err) {
        if (error_ == 0) {
            error_ = err;
        }
    }

  private:
    void writeSlow(const char* data, size_t n);
    void flushBuffer();

    static constexpr size_t kBufSize = kMaxRoom;
    char* buf_;
    size_t len_ = 0;
    int error_ = 0;
    bool closed_ = false;
};

// Writes to a file descriptor: one it owns (closed by close(), whose failure it reports) or
// one that stays open for its owner (standard output).
class FdOutStream : public OutStream {
  public:
    explicit FdOutStream(FileDescriptor owned) : fd_(owned.get()), owned_(std::move(owned)) {}
    explicit FdOutStream(int borrowed) : fd_(borrowed) {}
    ~FdOutStream() override;

  protected:
    int sinkWrite(const char* data, size_t n) override;
    int sinkClose() override;

  private:
    int fd_;
    FileDescriptor owned_; // empty when the descriptor is borrowed
};

// Collects everything in memory (tests and small texts).
class StringOutStream : public OutStream {
  public:
    ~StringOutStream() override;
    // Everything written so far (flushes first).
    const std::string& str();

  protected:
    int sinkWrite(const char* data, size_t n) override;

  private:
    std::string text_;
};
