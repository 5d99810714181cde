#pragma once
// The stages a PDF goes out through. PdfContent collects the operators of a page (or of a
// glyph procedure) in memory; PdfStreamQueue hands batches of content streams to worker
// threads, where a PdfDeflater compresses each whole, and writes them in order; PdfSink
// counts every byte on its way into the document stream, so that each object's offset is
// known when it begins and the cross-reference table can be written at the end without going
// back. Nothing is held but the pages being compressed and one offset per object: memory does
// not grow with the text of a page.
//
// Errors follow the document stream's sticky error: nothing here fails on its own.

#include "support/out_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A growing buffer of PDF operators with the writers the content streams need.
class PdfContent {
  public:
    void puts(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size()), size_ += text.size();
    }
    void put(char c) { *room(1) = c, ++size_; }
    void putInt(long long value);
    // A length, as a PDF real: at most four decimals, no exponent, trailing zeros dropped.
    void putNumber(double value);
    // Lengths as putNumber writes them, one blank between them (an operator's operands).
    void putNumbers(std::initializer_list<double> values);
    // The bytes as the body of a literal string: "(", ")" and "\" escaped, every other byte
    // as it is (a carriage return too, which a reader takes for a line feed: both codes draw
    // nothing in every font of the document, as in the PostScript document).
    void putStringBody(const char* text, size_t n);
    // The bytes as a hexadecimal string "<...>".
    void putHexString(const unsigned char* bytes, size_t n);
    // A name "/Name": bytes outside "!" to "~", "#" and the delimiters as "#xx".
    void putName(const char* name, size_t n);

    size_t size() const { return size_; }
    const char* data() const { return text_.get(); }
    void clear() { size_ = 0; }
    // Exchanges the texts (and their buffers) of the two.
    void swap(PdfContent& other) noexcept {
        text_.swap(other.text_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

  private:
    // Space for n more bytes after the text; the caller writes there and adds to size_.
    char* room(size_t n) {
        if (capacity_ - size_ < n) {
            grow(n);
        }
        return text_.get() + size_;
    }
    void grow(size_t n);

    std::unique_ptr<char[]> text_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Compresses whole pieces (a page's content, a font's procedure) in the zlib format that
// /FlateDecode reads.
class PdfDeflater {
  public:
    PdfDeflater();
    ~PdfDeflater();
    PdfDeflater(const PdfDeflater&) = delete;
    PdfDeflater& operator=(const PdfDeflater&) = delete;
    // The compressed form of the n bytes, valid until the next call. Never fails (out of
    // memory ends the program as everywhere else).
    std::string_view compress(const char* data, size_t n);

  private:
    // libdeflate's fastest level: twice zlib's speed at its own level 1 with fewer bytes; the
    // higher levels cost 80 % more time for 2.6 % fewer bytes (README, Performance).
    static constexpr int kLevel = 1;
    struct libdeflate_compressor* compressor_;
    std::vector<char> out_;
};

class PdfStreamQueue;

// The document stream with the count of bytes written and the objects' offsets.
class PdfSink {
  public:
    explicit PdfSink(OutStream& out) : out_(out) {}

    void write(const char* data, size_t n) {
        out_.write(data, n);
        offset_ += n;
    }
    void puts(std::string_view text) { write(text.data(), text.size()); }
    void put(char c) { write(&c, 1); }
    void putInt(long long value);
    void write(const PdfContent& content) { write(content.data(), content.size()); }

    // A new object number (the first is 1); its object is written later.
    uint32_t reserve();
    // Starts object n at the current offset: "n 0 obj\n".
    void beginObject(uint32_t n);
    // Ends an object: "\nendobj\n".
    void endObject() { puts("\nendobj\n"); }
    // Writes object n as a stream of the bytes, compressed unless compress is false, with
    // `dictionary` (entries without "<<", may be empty) before its length.
    void streamObject(uint32_t n, std::string_view dictionary, const char* data, size_t size,
                      bool compress = true);
    // Writes object n as a stream of bytes already compressed (/FlateDecode).
    void compressedStreamObject(uint32_t n, std::string_view compressed);
    // Writes object n holding the dictionary or other value text.
    void valueObject(uint32_t n, std::string_view value);
    // Writes the cross-reference table (every reserved object must have been written) and
    // the trailer with `trailer`'s entries, then startxref and %%EOF.
    void finish(std::string_view trailer);

    uint64_t offset() const { return offset_; }
    // Objects reserved so far.
    uint32_t objectCount() const { return static_cast<uint32_t>(offsets_.size()); }

  private:
    OutStream& out_;
    uint64_t offset_ = 0;
    // Of object n at n - 1; 0 until written. A deque grows in blocks, never by copying the
    // whole table: about 8 bytes an object, two or three objects a sheet.
    std::deque<uint64_t> offsets_;
    PdfDeflater deflater_;
};

// Compresses content streams on worker threads while the pages go on being made, and writes
// them into the sink in the order they were made. The streams are collected in batches of
// about kBatch bytes (a page's content is a few kilobytes: one hand-over per page would cost
// more than its compression); at most kMaxPending batches wait at a time (another one first
// writes the oldest, waiting for it when needed), so memory stays bounded. With no workers (a
// single processor) each batch is compressed when it is handed over.
class PdfStreamQueue {
  public:
    explicit PdfStreamQueue(PdfSink& sink);
    ~PdfStreamQueue();
    PdfStreamQueue(const PdfStreamQueue&) = delete;
    PdfStreamQueue& operator=(const PdfStreamQueue&) = delete;

    // Where the operators of the stream being made go (the same object for the queue's life).
    PdfContent& content() { return current_; }
    // Bytes of the stream being made.
    size_t streamSize() const { return current_.size() - streamStart_; }
    // The operators since the last endStream are the stream of object n.
    void endStream(uint32_t object);
    // Writes every stream ended so far.
    void drain();

    static constexpr size_t kBatch = size_t{64} * 1024;
    static constexpr size_t kMaxPending = 4;

  private:
    struct Job;
    struct Shared;
    // Hands the ended streams over to be compressed.
    void dispatch();
    // Writes the oldest batch, waiting for its compression.
    void writeOldest();

    PdfSink& sink_;
    std::unique_ptr<Shared> shared_;
    PdfContent current_;
    size_t streamStart_ = 0;
    std::vector<std::pair<uint32_t, size_t>> ended_; // object and end of each ended stream
};
