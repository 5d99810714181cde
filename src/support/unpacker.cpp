/*
 * Recognises compressed data by its first bytes and unpacks it in pieces through zlib, bzlib,
 * liblzma or libzstd. The base class pulls compressed bytes from the source into one fixed buffer,
 * where inPos_ to inLen_ are the bytes still waiting. A read() hands those bytes to the library,
 * moves inPos_ past what it took, and loops until there is output or finished_ is set. Since 0
 * means the end to the caller, a pass that only consumed input must go round again. Damage sets
 * finished_ along with damaged_, so later reads return 0.
 */
#include "support/unpacker.h"

#include <algorithm>
#include <bzlib.h>
#include <climits>
#include <cstring>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

namespace {

constexpr unsigned char kGzipMagic[] = {0x1F, 0x8B, 0x08};
constexpr unsigned char kXzMagic[] = {0xFD, '7', 'z', 'X', 'Z', 0x00};
constexpr unsigned char kZstdMagic[] = {0x28, 0xB5, 0x2F, 0xFD};

bool startsWith(const unsigned char* start, size_t n, const unsigned char* magic, size_t m) {
    return n >= m && std::memcmp(start, magic, m) == 0;
}

// "BZh", the block size digit, then the magic of a first block or of the end of the stream
// (an empty stream), so that text beginning with "BZh" is still text.
bool isBzip2(const unsigned char* start, size_t n) {
    // All five bytes must be there: with four, even a real bzip2 start gives false, so callers
    // have to gather enough first.
    return n >= 5 && start[0] == 'B' && start[1] == 'Z' && start[2] == 'h' && start[3] >= '1' &&
           start[3] <= '9' && (start[4] == 0x31 || start[4] == 0x17);
}

// A chunk size the libraries' 32-bit counters take.
unsigned int chunk(size_t n) {
    return n > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(n);
}

class GzipUnpacker : public Unpacker {
  public:
    explicit GzipUnpacker(Source source) : Unpacker(std::move(source)) {
        // 16 + 15: a gzip header and trailer around a window of up to 32 KiB.
        damaged_ = inflateInit2(&z_, 16 + MAX_WBITS) != Z_OK;
        finished_ = damaged_;
    }
    ~GzipUnpacker() override { inflateEnd(&z_); }

    // The library may take a whole buffer of input, a long header for instance, without making
    // output, hence the loop on got. Output that comes with the last status is still returned; the
    // next call then finds finished_ set and gives 0.
    size_t read(char* into, size_t max) override {
        size_t got = 0;
        while (got == 0 && !finished_) {
            if (inPos_ == inLen_ && !fill()) {
                return cutShort();
            }
            // The pointers are set afresh on each pass because fill() and ensure() restart or move
            // the buffer's contents between passes.
            z_.next_in = in_.get() + inPos_;
            z_.avail_in = chunk(inLen_ - inPos_);
            z_.next_out = reinterpret_cast<unsigned char*>(into);
            z_.avail_out = chunk(max);
            const int status = inflate(&z_, Z_NO_FLUSH);
            inPos_ = static_cast<size_t>(z_.next_in - in_.get());
            got = max - z_.avail_out;
            if (status == Z_STREAM_END) {
                // Another member may follow (gzip files may be joined).
                if (ensure(sizeof kGzipMagic) && startsWith(in_.get() + inPos_, inLen_ - inPos_,
                                                            kGzipMagic, sizeof kGzipMagic)) {
                    // The reset keeps the window size and the gzip wrapping chosen in the
                    // constructor, and the next pass begins with the new member's header.
                    inflateReset(&z_);
                } else {
                    finished_ = true;
                }
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                return markDamaged(got);
            }
        }
        return got;
    }

  private:
    // Reached when the input ends inside a member, since a properly ended last member sets
    // finished_ before more input is asked for.
    size_t cutShort() {
        damaged_ = true;
        finished_ = true;
        return 0;
    }
    size_t markDamaged(size_t got) {
        finished_ = true;
        damaged_ = true;
        return got;
    }
    z_stream z_{};
};

class Bzip2Unpacker : public Unpacker {
  public:
    explicit Bzip2Unpacker(Source source) : Unpacker(std::move(source)) { start(); }
    ~Bzip2Unpacker() override { end(); }

    size_t read(char* into, size_t max) override {
        size_t got = 0;
        while (got == 0 && !finished_) {
            if (inPos_ == inLen_ && !fill()) {
                damaged_ = finished_ = true;
                return 0;
            }
            s_.next_in = reinterpret_cast<char*>(in_.get() + inPos_);
            s_.avail_in = chunk(inLen_ - inPos_);
            s_.next_out = into;
            s_.avail_out = chunk(max);
            const int status = BZ2_bzDecompress(&s_);
            inPos_ = static_cast<size_t>(reinterpret_cast<unsigned char*>(s_.next_in) - in_.get());
            got = max - s_.avail_out;
            if (status == BZ_STREAM_END) {
                // The library's state is released before a following stream is looked for, as
                // start() sets up a new one from a cleared bz_stream. The waiting bytes are
                // unaffected: they belong to in_, not to the library.
                end();
                if (ensure(5) && isBzip2(in_.get() + inPos_, inLen_ - inPos_)) {
                    start();
                } else {
                    finished_ = true;
                }
            } else if (status != BZ_OK) {
                damaged_ = finished_ = true;
            }
        }
        return got;
    }

  private:
    void start() {
        s_ = bz_stream{};
        started_ = BZ2_bzDecompressInit(&s_, 0, 0) == BZ_OK;
        // A failed start counts as damage and ends the data, so read() never calls the library
        // with a state that was not set up.
        damaged_ = damaged_ || !started_;
        finished_ = finished_ || !started_;
    }
    // The started_ flag lets both read() and the destructor call this without releasing the same
    // state twice.
    void end() {
        if (started_) {
            BZ2_bzDecompressEnd(&s_);
            started_ = false;
        }
    }
    bz_stream s_{};
    bool started_ = false;
};

class XzUnpacker : public Unpacker {
  public:
    explicit XzUnpacker(Source source) : Unpacker(std::move(source)) {
        // Joined streams are one input, as xz reads them; a file whose dictionary needs more
        // than this is refused rather than let take the machine's memory.
        constexpr uint64_t kMemoryLimit = uint64_t{512} * 1024 * 1024;
        damaged_ = lzma_stream_decoder(&s_, kMemoryLimit, LZMA_CONCATENATED) != LZMA_OK;
        finished_ = damaged_;
    }
    ~XzUnpacker() override { lzma_end(&s_); }

    size_t read(char* into, size_t max) override {
        size_t got = 0;
        while (got == 0 && !finished_) {
            if (inPos_ == inLen_) {
                // The result is not checked here, unlike in the other formats: at the end of the
                // input lzma_code must still be called, with LZMA_FINISH. With LZMA_CONCATENATED
                // it reports LZMA_STREAM_END only then, because another stream could follow until
                // that point. Input cut short ends the loop too, as an error status.
                fill();
            }
            s_.next_in = in_.get() + inPos_;
            s_.avail_in = inLen_ - inPos_;
            s_.next_out = reinterpret_cast<uint8_t*>(into);
            s_.avail_out = max;
            const lzma_ret status = lzma_code(&s_, inputEnded_ ? LZMA_FINISH : LZMA_RUN);
            inPos_ = static_cast<size_t>(s_.next_in - in_.get());
            got = max - s_.avail_out;
            if (status == LZMA_STREAM_END) {
                finished_ = true;
            } else if (status != LZMA_OK) {
                damaged_ = finished_ = true;
            }
        }
        return got;
    }

  private:
    lzma_stream s_ = LZMA_STREAM_INIT;
};

class ZstdUnpacker : public Unpacker {
  public:
    explicit ZstdUnpacker(Source source) : Unpacker(std::move(source)), d_(ZSTD_createDStream()) {
        damaged_ = d_ == nullptr || ZSTD_isError(ZSTD_initDStream(d_));
        finished_ = damaged_;
    }
    ~ZstdUnpacker() override { ZSTD_freeDStream(d_); }

    size_t read(char* into, size_t max) override {
        size_t got = 0;
        while (got == 0 && !finished_) {
            if (inPos_ == inLen_ && !fill()) {
                // The end of the input ends the data only between frames.
                damaged_ = !frameDone_;
                finished_ = true;
                return 0;
            }
            ZSTD_inBuffer in{in_.get(), inLen_, inPos_};
            ZSTD_outBuffer out{into, max, 0};
            const size_t status = ZSTD_decompressStream(d_, &out, &in);
            inPos_ = in.pos;
            got = out.pos;
            if (ZSTD_isError(status)) {
                damaged_ = finished_ = true;
            } else {
                // 0: a frame is complete and flushed; the next one, if any, starts over.
                frameDone_ = status == 0;
            }
        }
        return got;
    }

  private:
    // Owned by this object and freed in its destructor; the base class forbids copying, so there
    // is one owner.
    ZSTD_DStream* d_;
    bool frameDone_ = false;
};

} // namespace

Compression compressionOf(const unsigned char* start, size_t n) {
    if (startsWith(start, n, kGzipMagic, sizeof kGzipMagic)) {
        return Compression::Gzip;
    }
    if (isBzip2(start, n)) {
        return Compression::Bzip2;
    }
    if (startsWith(start, n, kXzMagic, sizeof kXzMagic)) {
        return Compression::Xz;
    }
    if (startsWith(start, n, kZstdMagic, sizeof kZstdMagic)) {
        return Compression::Zstd;
    }
    return Compression::None;
}

bool mayBeginCompression(const unsigned char* start, size_t n) {
    constexpr unsigned char kBzip2Start[] = {'B', 'Z', 'h'};
    const auto prefixOf = [&](const unsigned char* magic, size_t m) {
        // Compares only as many bytes as both sides have. Example: "B" alone may still become
        // "BZh" and gives true, "Bo" gives false, and no bytes at all give true.
        return std::memcmp(start, magic, std::min(n, m)) == 0;
    };
    return prefixOf(kGzipMagic, sizeof kGzipMagic) || prefixOf(kXzMagic, sizeof kXzMagic) ||
           prefixOf(kZstdMagic, sizeof kZstdMagic) || prefixOf(kBzip2Start, sizeof kBzip2Start);
}

const char* compressionName(Compression format) {
    switch (format) {
    case Compression::Gzip:
        return "gzip";
    case Compression::Bzip2:
        return "bzip2";
    case Compression::Xz:
        return "xz";
    case Compression::Zstd:
        return "zstd";
    case Compression::None:
        break;
    }
    return "";
}

// A library that fails to set up still yields an object, with damaged_ already set and read()
// returning 0; null stands for None alone.
std::unique_ptr<Unpacker> Unpacker::make(Compression format, Source source) {
    switch (format) {
    case Compression::Gzip:
        return std::make_unique<GzipUnpacker>(std::move(source));
    case Compression::Bzip2:
        return std::make_unique<Bzip2Unpacker>(std::move(source));
    case Compression::Xz:
        return std::make_unique<XzUnpacker>(std::move(source));
    case Compression::Zstd:
        return std::make_unique<ZstdUnpacker>(std::move(source));
    case Compression::None:
        break;
    }
    return nullptr;
}

Unpacker::Unpacker(Source source) : source_(std::move(source)), in_(new unsigned char[kInSize]) {}

Unpacker::~Unpacker() = default;

// Appends behind the waiting bytes, and starts again at the front only when none wait, so nothing
// unread is overwritten. It also returns false when the buffer is full to its end.
bool Unpacker::fill() {
    if (inPos_ == inLen_) {
        inPos_ = inLen_ = 0;
    }
    if (inputEnded_ || inLen_ == kInSize) {
        return false;
    }
    const size_t got = source_(reinterpret_cast<char*>(in_.get() + inLen_), kInSize - inLen_);
    inLen_ += got;
    // An empty read is remembered, so the source is not asked again after its end.
    inputEnded_ = got == 0;
    return got != 0;
}

// Serves magic numbers split across two fills. Example: with k = 3, inPos_ = 65534 and inLen_ =
// 65536, the two waiting bytes move to the front and fill() has room for 65534 more. Without the
// move the buffer would count as full. k must not exceed kInSize.
bool Unpacker::ensure(size_t k) {
    if (inLen_ - inPos_ < k && inPos_ > 0) {
        std::memmove(in_.get(), in_.get() + inPos_, inLen_ - inPos_);
        inLen_ -= inPos_;
        inPos_ = 0;
    }
    while (inLen_ - inPos_ < k && fill()) {
    }
    return inLen_ - inPos_ >= k;
}
