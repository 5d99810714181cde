#pragma once
// Compressed input: the formats recognised by their first bytes (gzip, bzip2, xz, zstd), and
// the unpacker that turns such a stream into its bytes as it is read, through the format's
// own library. Buffers are of fixed size, so memory does not grow with the input.

#include <cstddef>
#include <functional>
#include <memory>

enum class Compression { None, Gzip, Bzip2, Xz, Zstd };

// How many first bytes compressionOf needs to tell the formats apart.
inline constexpr size_t kCompressionMagicBytes = 6;

// The format whose magic number the first n bytes begin with; None when they begin with none
// (or are too few to tell). Never fails.
Compression compressionOf(const unsigned char* start, size_t n);

// True when the first n bytes (fewer than kCompressionMagicBytes) may still begin a magic
// number, so that more bytes are worth waiting for. Never fails.
bool mayBeginCompression(const unsigned char* start, size_t n);

// The format's usual name ("gzip"); "" for None.
const char* compressionName(Compression format);

class Unpacker {
  public:
    // Gives up to max compressed bytes; 0 at the end of the input (or after a read error,
    // which the caller keeps).
    using Source = std::function<size_t(char* into, size_t max)>;

    // An unpacker of the format reading from source; null for None. Fails only as an
    // allocation does.
    static std::unique_ptr<Unpacker> make(Compression format, Source source);
    virtual ~Unpacker();
    Unpacker(const Unpacker&) = delete;
    Unpacker& operator=(const Unpacker&) = delete;

    // Up to max unpacked bytes into `into` (max at least 1); 0 at the end of the data, or
    // once the data is found damaged or cut short (damaged() is then true). Streams of the
    // same format that follow one another are unpacked one after the other; anything else
    // after the last stream is ignored.
    virtual size_t read(char* into, size_t max) = 0;
    bool damaged() const { return damaged_; }

  protected:
    explicit Unpacker(Source source);
    // Makes at least k compressed bytes wait in the input buffer unless the input ends
    // first; false when fewer than k are left.
    bool ensure(size_t k);
    // Reads more compressed bytes behind those waiting; false at the end of the input.
    bool fill();

    static constexpr size_t kInSize = size_t{64} * 1024;
    Source source_;
    std::unique_ptr<unsigned char[]> in_;
    size_t inPos_ = 0; // the first waiting byte
    size_t inLen_ = 0; // the end of the waiting bytes
    bool inputEnded_ = false;
    bool damaged_ = false;
    bool finished_ = false; // the last stream ended
};
