#pragma once
// TextInput: buffered reader of an input text file in DOS text mode: carriage returns (13)
// are dropped and byte 26 ends the file. Reads are large and the buffer is fixed, so memory
// does not grow with the file.

#include "support/blocks.h"
#include "support/file_descriptor.h"
#include "support/text_decoder.h"
#include "support/unpacker.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

class TextInput {
  public:
    static constexpr int kEnd = -1;

    TextInput();
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // Opens a file for reading, with `flags` added to O_RDONLY (O_NONBLOCK: no wait for the
    // writer of a FIFO); false (and a closed, failed stream) when it cannot be opened.
    bool open(const char* path, int flags = 0);
    // Reads standard input; close() leaves the descriptor open.
    void openStandardInput();
    // Reads from memory instead of a file (for tests of the layers above).
    void openMemory(const char* data, size_t n);
    // Closes the file; safe to call twice.
    void close();
    // Size of the block that decides an input's encoding.
    static constexpr size_t kFirstBlock = size_t{64} * 1024;
    // Reads the input's first block (kFirstBlock bytes, fewer when the input is shorter)
    // before anything is taken, and keeps it for the reading; whole is set when the input
    // ends there. Call at most once, right after opening. A read error shows in readError().
    const char* firstBlock(size_t& n, bool& whole);
    // For an input whose first block holds only ASCII: reads on to the input's first byte
    // above 127 and returns the kFirstBlock bytes from there (fewer when the input ends
    // first, none when it is all ASCII); whole is set when the input ends inside them. The
    // buffer stays as large as it is; what is read is not kept: rewind() before the reading.
    // Call right after firstBlock. A read error ends the bytes and shows in readError().
    const char* blockFromFirstNonAscii(size_t& n, bool& whole);
    // Starts the reading over at the beginning of the input (a regular file or memory); a
    // read error met before stays. False, with the text ended and errno in readError(),
    // when the file cannot seek.
    bool rewind();
    // Leaves out the first n bytes of the kept first block (a byte-order mark).
    void dropFirstBytes(size_t n);
    // Reads every input opened from now on as the bytes it holds, even when they begin as
    // compressed data does (configuration and response files are words, never packed text).
    void keepPacked() { unpack_ = false; }
    // Decodes what is read from now on (null: the bytes as they are). The decoder must stay
    // alive while the input is read; carriage returns and Ctrl-Z act on what it makes.
    void setDecoder(TextDecoder* decoder);
    bool isOpen() const { return fd_ >= 0 || memData_ != nullptr; }
    // The open file descriptor, or -1 (memory or closed).
    int fd() const { return fd_; }

    // The next byte (0 to 255) without taking it, or kEnd at the end of the text.
    int peek() {
        if (pos_ == len_ && !refill()) {
            return kEnd;
        }
        return static_cast<unsigned char>(buf_[pos_]);
    }
    // Takes the next byte, or returns kEnd.
    int get() {
        int c = peek();
        if (c != kEnd) {
            ++pos_;
        }
        return c;
    }
    // Bytes after a line buffer (and after the read buffer's contents) that the line
    // reader may read and overwrite freely, so a line is copied as one fixed-size block
    // instead of by code whose path changes with the line's length.
    static constexpr uint32_t kSlack = 128;
    static_assert(kSlack >= kShortText, "the short-text kernels read the slack after a line");
    // Takes a whole line in one step when it lies inside the read buffer: copies the bytes up
    // to the next line feed or form feed to dst and takes the line feed (a form feed stays
    // unread), or, when exactly max bytes precede either, those max bytes. Sets n to the
    // count. dst must have room for max plus kSlack bytes; what lies after the line there is
    // overwritten. False, with nothing taken, when the line is longer than max or the buffer
    // ends first; the caller then reads it in chunks.
    bool takeLine(char* dst, uint32_t max, uint32_t& n) {
        if (len_ - pos_ <= max) {
            return false;
        }
        const char* from = buf_ + pos_;
        const char* stop = findLineEnd(from, from + max + 1);
        if (stop == nullptr) {
            return false;
        }
        n = static_cast<uint32_t>(stop - from);
        if (n <= kSlack) {
            // Readable: the read buffer's slack follows its contents.
            static_assert(kSlack == 128);
            copy128(dst, from);
        } else {
            std::memcpy(dst, from, n);
        }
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
    // Why the text ended early, for "Could not read NAME: ...": the read error's text, or
    // "damaged gzip data" (or bzip2, xz, zstd) for compressed data found damaged or cut
    // short; empty when it did not. What was read before is text as any other.
    std::string readFailure() const;
    // The compression format of the input, once its first bytes were read (None until then).
    Compression compression() const { return format_; }

  private:
    // Closes what is open and forgets what was read, before another input is opened.
    void restart();
    // Fills the buffer with translated bytes; false at the end of the text.
    bool refill();
    // Reads at most max bytes of the text into `into`, unpacked when the input is compressed
    // (told by its first bytes); 0 at the end or on error.
    size_t readRaw(char* into, size_t max);
    // Reads at most max bytes of the file or memory as they are, the first bytes kept by
    // the look at the format first; 0 at the end or on error.
    size_t readSource(char* into, size_t max);
    // Reads at most max bytes of the file or memory; 0 at the end or on error.
    size_t readStored(char* into, size_t max);
    // Reads the first bytes and sets up the unpacking when they are a compressed format's.
    void recogniseFormat();
    // Unpacks the rest of compressed data without keeping it (to find damage after the text's
    // end); nothing for other inputs.
    void drainUnpacker();
    static constexpr size_t kBufSize = size_t{128} * 1024;
    // What the decoder reads at most at a time: what it makes of it fits the buffer.
    static constexpr size_t kDecodedRead = kFirstBlock;
    static_assert(TextDecoder::outRoom(kDecodedRead) <= kBufSize + 2 * TextDecoder::kCarry);
    char* buf_;
    // The bytes as read, before the decoder (allocated with the decoder).
    std::unique_ptr<char[]> raw_;
    size_t pos_ = 0;
    size_t len_ = 0;
    int fd_ = -1;          // the descriptor read: owned_'s, or standard input's
    FileDescriptor owned_; // empty for standard input, which stays open
    const char* memData_ = nullptr;
    size_t memLen_ = 0;
    size_t memPos_ = 0;
    bool atEnd_ = false;
    TextDecoder* decoder_ = nullptr;
    size_t primed_ = 0;        // bytes of the first block waiting after the carry room
    bool primedWhole_ = false; // the first block was the whole input
    bool failed_ = false;
    int readError_ = 0;
    // The input's first bytes, read to tell its format and handed out again by readSource.
    unsigned char magic_[kCompressionMagicBytes] = {};
    size_t magicLen_ = 0;
    size_t magicPos_ = 0;
    bool formatKnown_ = false;
    bool unpack_ = true; // compressed data is told by its first bytes and unpacked
    Compression format_ = Compression::None;
    std::unique_ptr<Unpacker> unpacker_; // null for an input that is not compressed
    bool damaged_ = false;               // the compressed data was found damaged
};
